/*
 * Carries the form's choices between runs through a ChoicesStore, driven by four tables of keys
 * and controls. Radio groups are kept as the index of the checked button, combo boxes as the
 * selected entry's index, check boxes as 0 or 1, and edit boxes as UTF-8 text. restore_choices
 * sets a control only when its stored value parses and fits the control, so a bad value leaves the
 * form's own. remember_choices writes every key back from the window and then saves. Both walk the
 * same tables, so a key added to a table is both stored and restored.
 */
#include "shell/remembered_choices.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "shell/form_layout.h"
#include "shell/window_handlers.h"
#include "text/code_page.h"
#include "text/text_ops.h"
#include "text/utf8_code_points.h"

namespace trialdesk {

namespace {

using C = Control;

// Radio groups, stored as the index of the checked button.
struct RadioChoice {
    const char* key;
    // The stored value is a position in this array, so reordering the buttons changes what an
    // already stored index means.
    std::span<const Control> radios;
};

constexpr Control kDirectories[] = {C::单选框_最新试用, C::单选框_近期试用};
constexpr Control kCategories[] = {C::单选框_全部商品, C::单选框_潮流女装, C::单选框_精品男装, C::单选框_鞋子箱包,
                                   C::单选框_时尚配饰, C::单选框_美食特产, C::单选框_数码家电, C::单选框_家居日用,
                                   C::单选框_美容护肤, C::单选框_综合试用};
constexpr Control kSortOrders[] = {C::单选框_最新, C::单选框_价格, C::单选框_人气, C::单选框_份数, C::单选框_剩余份数};

// restore_choices recognises the sort group by comparing its span's data with kSortOrders, so that
// entry must name the array itself and not a copy.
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

// The valid range for each of these comes from entry_count, the form's non-empty entries for that
// combo box.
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

// kLongestName counts code points and kLongestNumber counts bytes: 64 Chinese characters (192
// UTF-8 bytes) still pass as a name.
constexpr std::size_t kLongestName = 64;
constexpr std::size_t kLongestNumber = 9;

// A name as a one-line edit box holds it: well-formed, no control
// character or line break, no longer than anyone's.
bool acceptable_name(const std::string& text) {
    const auto points = utf8_code_points(text);
    // A name is refused when utf8_code_points gives nothing for it, as well as when it is too
    // long.
    if (!points || points->size() > kLongestName) return false;
    return std::none_of(points->begin(), points->end(), [](char32_t c) {
        // Refuses the C0 controls, DEL and the C1 controls, and the Unicode line and paragraph
        // separators.
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
    });
}

bool acceptable_text(const std::string& text, TextRule rule) {
    if (rule == TextRule::account) return acceptable_name(text);
    // Nine characters keep any value of digits and "-" within int32, since 999999999 is below
    // 2147483647.
    if (text.empty() || text.size() > kLongestNumber) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; }))
        return false;
    const std::int32_t value = text_to_int(GbkText(text));
    // For example, "1000" passes the character check but fails here, and "0" is refused too.
    if (rule == TextRule::page_limit) return value >= 1 && value <= 999;
    if (rule == TextRule::interval) return value >= 100 && value <= kLongestInterval;
    // TextRule::number takes any text of digits and "-" up to nine characters, with no range.
    return true;
}

// The stored index below `count`; nothing when missing or not one.
std::optional<int> stored_index(const ChoicesStore& store, const char* key, int count) {
    const std::optional<std::string> text = store.value(key);
    if (!text || text->empty()) return std::nullopt;
    int index = -1;
    // from_chars must consume the whole text, so "2x", " 1" and "+1" are refused. With three
    // buttons, "3" and "-1" fail the range check.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), index);
    if (error != std::errc() || end != text->data() + text->size() || index < 0 || index >= count)
        return std::nullopt;
    return index;
}

int entry_count(Control combo) {
    const auto& entries = form_control(combo).entries;
    // Empty entries are skipped, as create_form_control skips them when filling the box, so this
    // count matches the box's items.
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](auto entry) { return !entry.empty(); }));
}

}  // namespace

void restore_choices(WindowOps& window, const ChoicesStore& store) {
    if (!store.readable()) return;  // the form as it is
    for (const RadioChoice& choice : kRadioChoices) {
        const auto index = stored_index(store, choice.key, static_cast<int>(choice.radios.size()));
        if (!index) continue;
        const Control radio = choice.radios[static_cast<std::size_t>(*index)];
        window.set_checked(radio, true);
        // The radio buttons are restored before the combo boxes, so any stored combo entry is
        // selected after the interlock has acted.
        if (choice.radios.data() == kSortOrders) sort_interlock(window, radio);
    }
    for (const ControlChoice& choice : kComboChoices) {
        if (const auto index = stored_index(store, choice.key, entry_count(choice.control)))
            window.select_entry(choice.control, *index);
    }
    for (const ControlChoice& choice : kCheckChoices) {
        // Only a stored 0 or 1 is used, since the count is 2: 1 checks the box, 0 clears it, and
        // anything else leaves the form's state.
        if (const auto index = stored_index(store, choice.key, 2)) window.set_checked(choice.control, *index == 1);
    }
    for (const TextChoice& choice : kTextChoices) {
        const std::optional<std::string> text = store.value(choice.key);
        if (!text || !acceptable_text(*text, choice.rule)) continue;
        // Stored text is UTF-8; the window takes GBK.
        window.set_text(choice.control, utf8_to_gbk(*text));
    }
}

void remember_choices(const WindowOps& window, ChoicesStore& store) {
    for (const RadioChoice& choice : kRadioChoices) {
        for (std::size_t i = 0; i < choice.radios.size(); ++i)
            if (window.is_checked(choice.radios[i])) store.set_value(choice.key, std::to_string(i));
    }
    for (const ControlChoice& choice : kComboChoices)
        store.set_value(choice.key, std::to_string(window.selected_entry(choice.control)));
    for (const ControlChoice& choice : kCheckChoices)
        store.set_value(choice.key, window.is_checked(choice.control) ? "1" : "0");
    // Text goes in as the box shows it. It is checked only on the way back in, by acceptable_text.
    for (const TextChoice& choice : kTextChoices) store.set_value(choice.key, gbk_to_utf8(window.text(choice.control)));
    // Nothing reaches the store's backing until every key has been set.
    store.save();
}

}  // namespace trialdesk
