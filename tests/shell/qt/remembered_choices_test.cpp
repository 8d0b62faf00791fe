/*
 * Checks that the main window's form comes back as the user left it after a restart, except the
 * password and the session cookie, and that a store holding garbage gives the form's first-start
 * values. FormState is a snapshot of every control in kAllControls, built by state_of, and the
 * tests compare snapshots taken before and after restart(). restart() drops the App and builds a
 * new one against the same demo port, so the new window starts from whatever file SettingsStore
 * names. The garbage test writes that file itself between dropping the old App and building the
 * new one.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSettings>

#include "shell/qt/qt_text.h"
#include "shell/qt/settings_store.h"
#include "shell_fixture.h"

namespace trialdesk {
namespace {

using testing::ShellTest;

// Everything of the form that a restart might bring back, as the user sees it.
struct FormState {
    // Only checkable buttons get a checked entry, only combo boxes an index, only line edits a
    // text, so the defaulted == also compares which controls appear in each map.
    std::map<Control, bool> checked, enabled;
    std::map<Control, int> entries;
    std::map<Control, QString> texts;
    bool operator==(const FormState&) const = default;
};

// A widget can add to several maps: every control gets an enabled entry, then one more per widget
// kind it casts to.
FormState state_of(MainWindow& window) {
    FormState state;
    for (Control control : kAllControls) {
        QWidget* widget = window.control(control);
        state.enabled[control] = widget->isEnabled();
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable())
            state.checked[control] = button->isChecked();
        if (auto* combo = qobject_cast<QComboBox*>(widget)) state.entries[control] = combo->currentIndex();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) state.texts[control] = edit->text();
    }
    return state;
}

class RememberedChoicesTest : public ShellTest {
protected:
    // Closes the window and starts the program again.
    void restart() {
        // The window is closed and the old App destroyed before emplace builds the new one, so two
        // Apps never exist at the same time.
        window().close();
        app_.reset();
        app_.emplace(Endpoints::demo(demo_.port()));
    }
    // A fresh SettingsStore is asked only for its file name, so the tests can read the stored
    // bytes or replace them.
    static QString store_file() { return SettingsStore().settings().fileName(); }
    // Clearing first and then typing key by key sends the text through the box's key handling,
    // which setText would bypass.
    void type(Control box, const QString& text) {
        auto* edit = widget<QLineEdit>(box);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(RememberedChoicesTest, ChoicesComeBackAfterARestartButNeverThePasswordOrACookie) {
    const FormState first_run = state_of(window());
    type(Control::编辑框_用户名, QStringLiteral("demo"));
    type(Control::编辑框_密码, QStringLiteral("demo123"));
    // Signing in must succeed first; the ASSERT ends the test when it does not.
    click(Control::按钮_登陆);
    ASSERT_EQ(window().text(Control::标签_登陆状态), gbk(u8"状态：登陆成功"));
    for (Control radio : {Control::单选框_近期试用, Control::单选框_美容护肤, Control::单选框_人气}) click(radio);
    widget<QComboBox>(Control::组合框_人气)->setCurrentIndex(1);
    widget<QComboBox>(Control::组合框_是否免邮)->setCurrentIndex(2);
    for (Control box : {Control::选择框_采集页数, Control::选择框_人数过滤}) click(box);
    type(Control::编辑框_页数, QStringLiteral("25"));
    type(Control::编辑框_人数, QStringLiteral("-3"));
    type(Control::编辑框_间隔, QStringLiteral("120000"));
    // Taken after every change, so it is what the next start should show apart from the
    // adjustments below.
    FormState chosen = state_of(window());

    restart();
    FormState restored = state_of(window());
    // As after every start: no password, and the buttons wait for a login.
    chosen.texts[Control::编辑框_密码] = QString();
    for (Control button : {Control::按钮_全选, Control::按钮_采集, Control::按钮_开始申请, Control::按钮_清空列表})
        chosen.enabled[button] = false;
    EXPECT_TRUE(restored == chosen);
    // Guards against a pass in which the restart simply reproduced the first-run defaults.
    EXPECT_FALSE(restored == first_run);
    // Only the chosen sort has its combo box enabled.
    EXPECT_TRUE(window().control(Control::组合框_人气)->isEnabled());
    EXPECT_FALSE(window().control(Control::组合框_最新上线)->isEnabled());
    // With the cursor at 0, a long value such as 120000 shows from its first digit.
    EXPECT_EQ(widget<QLineEdit>(Control::编辑框_间隔)->cursorPosition(), 0);  // its first digits show

    QFile file(store_file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is searched as raw bytes, so the interval is found in it while neither the password
    // nor any cookie text may appear anywhere.
    const QByteArray stored = file.readAll();
    EXPECT_TRUE(stored.contains("120000"));
    EXPECT_FALSE(stored.contains("demo123"));
    EXPECT_FALSE(stored.contains("sid")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("S100")) << stored.toStdString();
}

TEST_F(RememberedChoicesTest, TypingStartsInThePasswordBoxOnceTheNameComesBack) {
    // Activates the window, types "pw" into whichever widget holds focus, and returns the given
    // box's text, which shows where focus started.
    const auto typed_into = [&](Control box) {
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("pw"));
        return widget<QLineEdit>(box)->text();
    };
    EXPECT_EQ(typed_into(Control::编辑框_用户名), QStringLiteral("pw"));  // a first start: no name yet

    type(Control::编辑框_用户名, QStringLiteral("demo"));
    restart();
    EXPECT_EQ(typed_into(Control::编辑框_密码), QStringLiteral("pw"));
    EXPECT_EQ(widget<QLineEdit>(Control::编辑框_用户名)->text(), QStringLiteral("demo"));
}

// Each case is written while no App exists, so the new App's first read of the store sees exactly
// those bytes.
TEST_F(RememberedChoicesTest, AStoreHoldingGarbageGivesTheFormsOwnValues) {
    const FormState form = state_of(window());
    const struct {
        const char* intent;
        QByteArray file;
    } cases[] = {
        {"bytes that are no settings at all", QByteArray("\x00\xff\xfe[[[\x01=\n\x80\x81", 12)},
        {"every value out of its range",
         "[listing]\ndirectory=2\ncategory=-1\n[sort]\norder=5\nprice=2\nnewest=-1\n"
         "[filter]\nshipping=3\npageLimitOn=2\ncopiesOn=yes\npageLimit=0\ncopies=12345678901\napplicants=\n"
         "[apply]\ninterval=99\n[account]\nname=\"a\\nb\"\n"},
        {"values that are no numbers",
         "[listing]\ndirectory=abc\ncategory=1.5\n[sort]\norder=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x2)\n"
         "[filter]\npageLimit=ten\ncopies=1e3\napplicants=12 3\n[apply]\ninterval=0x200\n"
         "[account]\nname=x, y, z\n"},
        {"a page limit of 1000 and a name longer than anyone's",
         "[filter]\npageLimit=1000\n[account]\nname=" + QByteArray(65, 'n') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        window().close();
        app_.reset();
        QFile file(store_file());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        file.close();
        app_.emplace(Endpoints::demo(demo_.port()));
        EXPECT_TRUE(state_of(window()) == form);
        // Compares the texts one by one as well, so a mismatch names its control through
        // form_name.
        for (const auto& [control, text] : state_of(window()).texts)
            EXPECT_EQ(text, form.texts.at(control)) << form_name(control);
    }
}

}  // namespace
}  // namespace trialdesk
