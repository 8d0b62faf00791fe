#include "shell/remembered_choices.h"

#include <optional>
#include <span>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>

#include "shell/main_window.h"
#include "shell/qt_text.h"
#include "shell/window_handlers.h"
#include "text/text_ops.h"

namespace trialdesk {

namespace {

using C = Control;

// Radio groups, stored as the index of the checked button.
struct RadioChoice {
    const char* key;
    std::span<const Control> radios;
};

constexpr Control kDirectories[] = {C::单选框_最新试用, C::单选框_近期试用};
constexpr Control kCategories[] = {C::单选框_全部商品, C::单选框_潮流女装, C::单选框_精品男装, C::单选框_鞋子箱包,
                                   C::单选框_时尚配饰, C::单选框_美食特产, C::单选框_数码家电, C::单选框_家居日用,
                                   C::单选框_美容护肤, C::单选框_综合试用};
constexpr Control kSortOrders[] = {C::单选框_最新, C::单选框_价格, C::单选框_人气, C::单选框_份数, C::单选框_剩余份数};

const RadioChoice kRadioChoices[] = {
    {"listing/directory", kDirectories},
    {"listing/category", kCategories},
    {"sort/order", kSortOrders},
};

// Combo boxes, as the index of the selected entry; check boxes, as 0 or 1.
struct ControlChoice {
    const char* key;
    Control control;
};

const ControlChoice kComboChoices[] = {
    {"sort/newest", C::组合框_最新上线},     {"sort/price", C::组合框_价格},
    {"sort/popularity", C::组合框_人气},     {"sort/copies", C::组合框_份数},
    {"sort/remaining", C::组合框_剩余份数},  {"filter/shipping", C::组合框_是否免邮},
};

const ControlChoice kCheckChoices[] = {
    {"filter/pageLimitOn", C::选择框_采集页数},
    {"filter/copiesOn", C::选择框_份数过滤},
    {"filter/applicantsOn", C::选择框_人数过滤},
};

// Edit boxes, as their text. A number comes back only as the box could
// hold it (digits and "-", a few of them) and as its clamp would leave it.
enum class TextRule { account, number, page_limit, interval };

struct TextChoice {
    const char* key;
    Control control;
    TextRule rule;
};

const TextChoice kTextChoices[] = {
    {"account/name", C::编辑框_用户名, TextRule::account},
    {"filter/pageLimit", C::编辑框_页数, TextRule::page_limit},
    {"filter/copies", C::编辑框_份数, TextRule::number},
    {"filter/applicants", C::编辑框_人数, TextRule::number},
    {"apply/interval", C::编辑框_间隔, TextRule::interval},
};

constexpr int kLongestName = 64;

bool acceptable_text(const QString& text, TextRule rule) {
    if (rule == TextRule::account) {
        if (text.size() > kLongestName) return false;
        for (QChar c : text)
            if (c.category() == QChar::Other_Control || c == QChar::LineSeparator) return false;
        return true;
    }
    static const QRegularExpression number(QStringLiteral("^[0-9-]{1,9}$"));
    if (!number.match(text).hasMatch()) return false;
    const std::int32_t value = text_to_int(to_gbk(text));
    if (rule == TextRule::page_limit) return value >= 1 && value <= 999;
    if (rule == TextRule::interval) return value >= 100;
    return true;
}

// The stored index below `count`; nothing when missing or not one.
std::optional<int> stored_index(const QSettings& store, const char* key, int count) {
    const QVariant value = store.value(QLatin1String(key));
    if (!value.isValid() || !value.canConvert<QString>()) return std::nullopt;
    bool ok = false;
    const int index = value.toString().toInt(&ok);
    if (!ok || index < 0 || index >= count) return std::nullopt;
    return index;
}

}  // namespace

std::unique_ptr<QSettings> choices_store() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TrialDesk"),
                                       QStringLiteral("TrialDesk"));
}

void restore_choices(MainWindow& window, QSettings& store) {
    if (store.status() != QSettings::NoError) return;  // unreadable: the form as it is
    for (const RadioChoice& choice : kRadioChoices) {
        const auto index = stored_index(store, choice.key, static_cast<int>(choice.radios.size()));
        if (!index) continue;
        const Control radio = choice.radios[static_cast<std::size_t>(*index)];
        static_cast<QAbstractButton*>(window.control(radio))->setChecked(true);
        if (choice.radios.data() == kSortOrders) sort_interlock(window, radio);
    }
    for (const ControlChoice& choice : kComboChoices) {
        auto* combo = static_cast<QComboBox*>(window.control(choice.control));
        if (const auto index = stored_index(store, choice.key, combo->count())) combo->setCurrentIndex(*index);
    }
    for (const ControlChoice& choice : kCheckChoices) {
        if (const auto index = stored_index(store, choice.key, 2))
            static_cast<QAbstractButton*>(window.control(choice.control))->setChecked(*index == 1);
    }
    for (const TextChoice& choice : kTextChoices) {
        const QVariant value = store.value(QLatin1String(choice.key));
        if (!value.isValid() || value.userType() != QMetaType::QString) continue;
        if (!acceptable_text(value.toString(), choice.rule)) continue;
        auto* edit = static_cast<QLineEdit*>(window.control(choice.control));
        edit->setText(value.toString());
        edit->setCursorPosition(0);  // a long number shows its first digits
    }
}

void remember_choices(const MainWindow& window, QSettings& store) {
    for (const RadioChoice& choice : kRadioChoices) {
        for (std::size_t i = 0; i < choice.radios.size(); ++i)
            if (window.is_checked(choice.radios[i])) store.setValue(QLatin1String(choice.key), QString::number(i));
    }
    for (const ControlChoice& choice : kComboChoices)
        store.setValue(QLatin1String(choice.key), QString::number(window.selected_entry(choice.control)));
    for (const ControlChoice& choice : kCheckChoices)
        store.setValue(QLatin1String(choice.key), QString::number(window.is_checked(choice.control) ? 1 : 0));
    for (const TextChoice& choice : kTextChoices)
        store.setValue(QLatin1String(choice.key), static_cast<const QLineEdit*>(window.control(choice.control))->text());
    store.sync();
}

}  // namespace trialdesk
