#include "shell/qt/keyboard_use.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "shell/form_layout.h"
#include "shell/qt/main_window.h"

namespace trialdesk {

namespace {

using C = Control;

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
    const auto order = tab_order();
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(window.control(order[i - 1]), window.control(order[i]));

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
