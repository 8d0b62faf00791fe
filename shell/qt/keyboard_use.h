#pragma once

namespace trialdesk {

class MainWindow;

// The window as a keyboard user meets it: the focus starts in 编辑框_用户名;
// Tab walks every control in the order the eye reads the form (the login,
// the listing choices from top to bottom, the action buttons, then the
// list); Enter in the account box moves on to the password, Enter in the
// password box presses 按钮_登陆, and Enter on a focused button presses it,
// as Space does. An edit box that loses the focus shows the start of its
// text, not the end where typing left it.
void set_up_keyboard_use(MainWindow& window);

// Where typing starts once the form holds its first values: the account
// box, or the password box when the account box holds a name already (one
// that the remembered choices brought back).
void focus_first_login_box(MainWindow& window);

}  // namespace trialdesk
