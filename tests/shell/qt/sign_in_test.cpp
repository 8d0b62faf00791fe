/*
 * Drives sign-in the way a user does: typing into the name and password boxes through key and
 * input-method events, clicking the sign-in button, then reading the status label, the cookie jar
 * and the enabled state of the four action buttons. SignInTest runs against the fixture's demo
 * service. Its table of outcomes runs in order on one window, so a later case sees what earlier
 * successes left behind. A separate test points an App at a raw server with one canned reply and
 * checks the exact form body the click posts.
 */
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "shell/qt/qt_text.h"
#include "shell_fixture.h"
#include "support/raw_server.h"

namespace trialdesk {
namespace {

using testing::ShellTest;

// Types as a user does: ASCII as key presses, Chinese through the input
// method, which commits whole characters.
void type_into(QLineEdit* edit, const QString& text) {
    // Walks UTF-16 units one by one, so a character outside the basic plane would go as two
    // separate events; every text typed here stays inside it.
    for (QChar c : text) {
        // Below 0x80 the character rides as the key press's text with Key_unknown; anything else
        // goes as an input-method commit, so '张' arrives as one committed character.
        if (c.unicode() < 0x80) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        } else {
            // A commit with no preedit text inserts the character at the cursor without replacing
            // anything.
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(edit, &commit);
        }
    }
}

// Records the order in which buttons become enabled.
class EnableRecorder : public QObject {
public:
    // Object names in the order they were seen becoming enabled; a button enabled twice would
    // appear twice.
    std::vector<QString> enabled;

protected:
    // Returns false so every event still reaches the button. EnabledChange also fires on
    // disabling, hence the isEnabled check.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled())
            enabled.push_back(watched->objectName());
        return false;
    }
};

class SignInTest : public ShellTest {
protected:
    // Types into the two boxes as the user does, then clicks 登陆.
    GbkText sign_in(const QString& name, const QString& password) {
        // Name first, then password. Each box is cleared first, so a case never appends to what
        // the previous case typed.
        for (auto [box, text] : {std::pair{Control::编辑框_用户名, name}, std::pair{Control::编辑框_密码, password}}) {
            auto* edit = widget<QLineEdit>(box);
            edit->clear();
            type_into(edit, text);
        }
        // The label is read as soon as the click returns, with no wait, so the outcome must
        // already be shown by then.
        click(Control::按钮_登陆);
        return window().text(Control::标签_登陆状态);
    }

    // True only when all four action buttons are enabled; one disabled button gives false.
    bool action_buttons_enabled() {
        for (Control button : {Control::按钮_全选, Control::按钮_采集, Control::按钮_开始申请, Control::按钮_清空列表})
            if (!window().control(button)->isEnabled()) return false;
        return true;
    }
};

TEST_F(SignInTest, SignInThenCollectAsAUserDoes) {
    EXPECT_EQ(window().text(Control::标签_登陆状态), gbk(u8"状态：未登陆"));
    // Filters go in before signing in, so every EnabledChange the sign-in causes is caught.
    EnableRecorder recorder;
    for (Control button : {Control::按钮_全选, Control::按钮_采集, Control::按钮_开始申请, Control::按钮_清空列表})
        window().control(button)->installEventFilter(&recorder);

    EXPECT_EQ(sign_in(QStringLiteral("demo"), QStringLiteral("demo123")), gbk(u8"状态：登陆成功"));
    // The buttons must become enabled in exactly this order, not merely all end up enabled.
    EXPECT_EQ(recorder.enabled, (std::vector<QString>{QStringLiteral("按钮_全选"), QStringLiteral("按钮_采集"),
                                                     QStringLiteral("按钮_开始申请"), QStringLiteral("按钮_清空列表")}));
    EXPECT_EQ(app_->jar().text(), ascii("sid=S1001; uid=1; acct1=1"));
    // One mask character for each of the seven characters of demo123.
    EXPECT_EQ(widget<QLineEdit>(Control::编辑框_密码)->displayText(), QStringLiteral("*******"));

    click(Control::按钮_采集);
    // Collection runs in the background; the button's caption returning to 开始采集 marks its end.
    ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_采集) == gbk(u8"开始采集"); }));
    ASSERT_EQ(window().row_count(), 100);
    EXPECT_EQ(window().cell_text(0, kColumnTitle), gbk(u8"清新保温杯 1号"));
}

TEST_F(SignInTest, OutcomesShownInTheLabel) {
    const struct {
        const char* intent;
        QString name, password;
        const char8_t* caption;
        bool enabled;
    } cases[] = {
        {"wrong password", QStringLiteral("demo"), QStringLiteral("demo1234"), u8"状态：密码错误", false},
        {"unknown account", QStringLiteral("nobody"), QStringLiteral("demo123"), u8"状态：登陆失败", false},
        {"nothing typed", QString(), QString(), u8"状态：登陆失败", false},
        {"password with & + % = blank and Chinese", QStringLiteral("tester"), QStringLiteral("a&b+c%d=e 试用"),
         u8"状态：登陆成功", true},
        {"Chinese account name", QStringLiteral("张三"), QStringLiteral("zhang-3.san"), u8"状态：登陆成功", true},
        {"a failure after a success leaves the buttons", QStringLiteral("demo"), QStringLiteral("x"),
         u8"状态：密码错误", true},
    };
    // Cases share one window and one session. The last case relies on an earlier success having
    // enabled the buttons, which a later failure must not undo.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(sign_in(c.name, c.password), gbk(c.caption));
        EXPECT_EQ(action_buttons_enabled(), c.enabled);
    }
    // Both successful answers merged: the latest session first, then what
    // the earlier answer set and the later one did not.
    EXPECT_EQ(app_->jar().text(), ascii("sid=S1002; uid=2; acct2=1; acct3=1"));
}

TEST(SignInWire, TypedTextsArriveEncoded) {
    using test_support::RawReply;
    using test_support::RawServer;
    // A raw server that answers with WRONG_PASSWORD and records the request bytes exactly as the
    // App sent them.
    RawServer server(RawReply{test_support::http_response("200 OK", "", "WRONG_PASSWORD")});
    // Not ShellTest: this App talks to the raw server instead of the demo service.
    App app(Endpoints::demo(server.port()));
    auto* name = qobject_cast<QLineEdit*>(app.window().control(Control::编辑框_用户名));
    auto* password = qobject_cast<QLineEdit*>(app.window().control(Control::编辑框_密码));
    type_into(name, QStringLiteral("张三"));
    type_into(password, QStringLiteral("p&w+1%=试 x"));
    QTest::mouseClick(app.window().control(Control::按钮_登陆), Qt::LeftButton);
    EXPECT_EQ(app.window().text(Control::标签_登陆状态), gbk(u8"状态：密码错误"));
    const auto requests = server.requests();
    // Exactly one request: the wrong-password answer does not lead to a second attempt.
    ASSERT_EQ(requests.size(), 1u);
    // The body follows the blank line ending the headers. The &, +, %, = and the space in the
    // password are percent-encoded, so they cannot split or merge fields. vcode goes empty, and to
    // carries the encoded www address on the server's port.
    EXPECT_NE(requests[0].find("\r\n\r\nusername=%E5%BC%A0%E4%B8%89&password=p%26w%2B1%25%3D%CA%D4%20x&vcode="
                               "&remember=1&to=http%3A%2F%2Fwww.trialdesk.localhost%3A" +
                               std::to_string(server.port()) + "%2F"),
              std::string::npos)
        << requests[0];
}

}  // namespace
}  // namespace trialdesk
