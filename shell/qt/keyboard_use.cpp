#include "shell/qt/keyboard_use.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "shell/qt/main_window.h"

namespace trialdesk {

namespace {

using C = Control;

constexpr Control kTabOrder[] = {
    C::编辑框_用户名, C::编辑框_密码, C::按钮_登陆,
    C::单选框_最新试用, C::单选框_近期试用,
    C::单选框_全部商品, C::单选框_潮流女装, C::单选框_精品男装, C::单选框_鞋子箱包, C::单选框_时尚配饰,
    C::单选框_美食特产, C::单选框_数码家电, C::单选框_家居日用, C::单选框_美容护肤, C::单选框_综合试用,
    C::单选框_最新, C::组合框_最新上线, C::单选框_价格, C::组合框_价格, C::单选框_人气, C::组合框_人气,
    C::单选框_份数, C::组合框_份数, C::单选框_剩余份数, C::组合框_剩余份数,
    C::选择框_采集页数, C::编辑框_页数, C::选择框_份数过滤, C::编辑框_份数, C::选择框_人数过滤, C::编辑框_人数,
    C::组合框_是否免邮,
    C::按钮_采集, C::按钮_全选, C::按钮_清空列表, C::编辑框_间隔, C::按钮_开始申请,
    C::超级列表框1,
};

bool is_enter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Enter on the push buttons and the start of the text in the edit boxes.
class KeyboardFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            auto* button = qobject_cast<QPushButton*>(watched);
            // A held key presses once: each click of a toggle turns it.
            if (button && is_enter(key) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                if (!key->isAutoRepeat()) button->click();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A context menu or another window takes the focus only for a
            // while: the cursor stays where the user was typing.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->setCursorPosition(0);
        }
        return false;
    }
};

}  // namespace

void set_up_keyboard_use(MainWindow& window) {
    for (std::size_t i = 1; i < std::size(kTabOrder); ++i)
        QWidget::setTabOrder(window.control(kTabOrder[i - 1]), window.control(kTabOrder[i]));

    auto* filter = new KeyboardFilter(&window);
    for (QPushButton* button : window.findChildren<QPushButton*>()) button->installEventFilter(filter);
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) edit->installEventFilter(filter);

    auto* name = static_cast<QLineEdit*>(window.control(C::编辑框_用户名));
    auto* password = static_cast<QLineEdit*>(window.control(C::编辑框_密码));
    auto* login = static_cast<QPushButton*>(window.control(C::按钮_登陆));
    QObject::connect(name, &QLineEdit::returnPressed, password, [password] { password->setFocus(Qt::TabFocusReason); });
    QObject::connect(password, &QLineEdit::returnPressed, login, [login] { login->click(); });
    name->setFocus();
}

void focus_first_login_box(MainWindow& window) {
    auto* name = static_cast<QLineEdit*>(window.control(C::编辑框_用户名));
    auto* password = static_cast<QLineEdit*>(window.control(C::编辑框_密码));
    (name->text().isEmpty() ? name : password)->setFocus();
}

}  // namespace trialdesk
