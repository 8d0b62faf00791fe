// What the Qt window shows of a run and of the record of applications.
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDBusConnection>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

#include "shell/qt/dbus_notifier.h"
#include "shell/qt/list_view.h"
#include "shell/qt/listing_model.h"
#include "shell/qt/qt_text.h"
#include "shell/qt/record_window.h"
#include "shell_fixture.h"
#include "support/temp_folder.h"

namespace trialdesk {
namespace {

using testing::ShellTest;

// Replaces the default App with one that keeps its record in the temp folder, and sets the
// interval box to 0.
class RunRecordTest : public ShellTest {
protected:
    RunRecordTest() {
        app_.reset();
        app_.emplace(Endpoints::demo(demo_.port()), ProgramSetup{.record_file = folder_ / "apply-record.tsv"});
        window().set_text(Control::编辑框_间隔, ascii("0"));
    }

    // Takes the status bar's labels in findChildren order; these tests read part 0 for the work
    // state and part 1 for the totals.
    QString part(int index) {
        return widget<QStatusBar>(Control::状态条1)->findChildren<QLabel*>().at(index)->text();
    }
    QProgressBar* bar() { return window().progress_bar(); }
    // A row is bold while the run is applying for it; this reads the title cell's FontRole.
    bool bold(int row) {
        return window().list_view()->model()->index(row, kColumnTitle).data(Qt::FontRole).value<QFont>().bold();
    }
    void sign_in() {
        widget<QLineEdit>(Control::编辑框_用户名)->setText(QStringLiteral("demo"));
        widget<QLineEdit>(Control::编辑框_密码)->setText(QStringLiteral("demo123"));
        click(Control::按钮_登陆);
        ASSERT_EQ(window().text(Control::标签_登陆状态), gbk(u8"状态：登陆成功"));
    }
    // The collect button's caption returning to its idle text marks the end of a collection;
    // wait_until returning false on timeout ends the test through the ASSERT.
    void collect() {
        click(Control::单选框_全部商品);
        click(Control::按钮_采集);
        ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_采集) == gbk(u8"开始采集"); }));
    }
    void apply() {
        click(Control::按钮_开始申请);
        ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_开始申请) == gbk(u8"开始申请"); }));
    }
    // Sends a context menu event straight to the viewport between a right press and release, then
    // returns the open popup, or null when there is none.
    QMenu* right_click_row(int row) {
        ListView* view = window().list_view();
        const QPoint at = view->visualRect(view->model()->index(row, kColumnTitle)).center();
        QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // Triggers the first entry whose text matches; with no match it records a failure and returns.
    static void choose(QMenu* menu, const char8_t* text) {
        for (QAction* action : menu->actions())
            if (action->text() == to_qstring(text)) return action->trigger();
        ADD_FAILURE() << "no entry " << reinterpret_cast<const char*>(text);
    }

    testing::TempFolder folder_;
};

// Two rows are ticked, and the page request for row 90 is held at the gate, so the run stays on
// its second row and the bar reads 1 of 2.
TEST_F(RunRecordTest, TheBarAndTheBoldRowFollowARunAndGoWithAStopLeavingTheSelectionAlone) {
    sign_in();
    EXPECT_TRUE(bar()->isHidden());
    collect();
    EXPECT_TRUE(bar()->isHidden());
    ASSERT_EQ(window().row_count(), 100);
    window().list_view()->selectRow(2);
    for (int row : {40, 90}) window().set_check_state(row, 1);
    gate_.hold("/1000090.html");
    click(Control::按钮_开始申请);
    ASSERT_TRUE(wait_until([&] { return gate_.held("/1000090.html") == 1; }));
    ASSERT_TRUE(wait_until([&] { return bold(90); }));

    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->maximum(), 2);
    EXPECT_EQ(bar()->value(), 1);
    EXPECT_EQ(bar()->text(), to_qstring(u8"申请 1/2"));
    EXPECT_FALSE(bold(40));
    EXPECT_EQ(window().current_row(), 2);  // the selection is the user's
    // Row 90 is scrolled into view.
    ListView* view = window().list_view();
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->model()->index(90, kColumnTitle))));
    EXPECT_EQ(part(0), to_qstring(u8"工作状态：正在自动申请中..."));

    // Stopping hides the bar and clears the bold row at once, even though the request is still
    // held.
    click(Control::按钮_开始申请);  // stop
    EXPECT_TRUE(bar()->isHidden());
    EXPECT_FALSE(bold(90));
    EXPECT_EQ(part(0), to_qstring(u8"工作状态：申请完毕"));
    // After the held request is released and the apply thread joined, processing its queued events
    // must not bring the bar back.
    gate_.release_all();
    app_->apply_runs().join();
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar()->isHidden());
    EXPECT_EQ(window().current_row(), 2);
}

// Rows 0, 1 and 5 are applied for, then the list is cleared and collected again, so row 0 now
// shows the record's mark.
TEST_F(RunRecordTest, TheRecordWindowFromTheListsMenuShowsExportsAndForgets) {
    sign_in();
    collect();
    for (int row : {0, 1, 5}) window().set_check_state(row, 1);  // trial 6 (row 5) has ended
    apply();
    click(Control::按钮_清空列表);
    collect();
    ASSERT_EQ(window().cell_text(0, kColumnResult), gbk(u8"已申请"));

    choose(right_click_row(0), u8"申请记录…");
    RecordWindow* record = app_->record_window();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isVisible());
    QAbstractItemModel* rows = record->table()->model();
    ASSERT_EQ(rows->rowCount(), 3);
    const auto cell = [&](int row, int column) { return rows->index(row, column).data().toString(); };
    // The record lists newest first: row 5's trial failed, and row 0's trial, applied for first,
    // succeeded.
    EXPECT_EQ(cell(0, kRecordTrial), QStringLiteral("1000005"));  // newest first
    EXPECT_EQ(cell(0, kRecordResult), to_qstring(u8"申请失败"));
    EXPECT_EQ(cell(2, kRecordTrial), QStringLiteral("1000000"));
    EXPECT_EQ(cell(2, kRecordResult), to_qstring(u8"申请成功"));
    EXPECT_EQ(cell(2, kRecordAccount), QStringLiteral("demo"));
    EXPECT_EQ(cell(2, kRecordTitle), to_qstring(window().cell_text(0, kColumnTitle)));
    EXPECT_EQ(rows->headerData(kRecordReason, Qt::Horizontal).toString(), to_qstring(u8"原因"));
    EXPECT_EQ(cell(0, kRecordReason), QString());  // the service answered: no network reason
    EXPECT_EQ(record->account_filter()->count(), 2);  // 全部账号, demo

    // Export: the record's CSV, as written.
    const auto csv_path = folder_ / "out.csv";
    // Stubbing the dialogs keeps the test from blocking on a modal: the save path is fixed, and
    // any failure message fails the test.
    record->dialogs.choose_path = [&](QWidget*) { return QString::fromStdString(csv_path.string()); };
    record->dialogs.show_failure = [](QWidget*, const QString& message) { ADD_FAILURE() << message.toStdString(); };
    record->export_button()->click();
    std::ifstream in(csv_path, std::ios::binary);
    const std::string csv{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The exported file must match the CSV that RecordListing builds from the program's record,
    // byte for byte.
    EXPECT_EQ(csv, RecordListing(app_->program().record()).csv());
    EXPECT_NE(csv.find("1000005"), std::string::npos);

    // Forgetting asks first; "no" keeps everything.
    QString asked;
    bool answer = false;
    // The stub records the question and gives the current answer, so the test can refuse first and
    // accept second.
    record->dialogs.confirm = [&](QWidget*, const QString& question) {
        asked = question;
        return answer;
    };
    record->forget_button()->click();
    EXPECT_EQ(asked, to_qstring(RecordListing::forget_question()));
    EXPECT_EQ(rows->rowCount(), 3);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "apply-record.tsv"));
    answer = true;
    record->forget_button()->click();
    EXPECT_EQ(rows->rowCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "apply-record.tsv"));
    // The list's marks go with the record, as the question said.
    EXPECT_EQ(window().cell_text(0, kColumnResult), GbkText());
    EXPECT_EQ(window().cell_text(1, kColumnResult), GbkText());

    // The next collection marks nothing.
    click(Control::按钮_清空列表);
    // With the record forgotten, collecting again leaves the result column empty.
    collect();
    EXPECT_EQ(window().cell_text(0, kColumnResult), GbkText());
}

// The first App records a success for row 0; the second, reading the same file, marks that trial
// as applied, and select-all leaves it unticked.
TEST_F(RunRecordTest, ASecondStartShowsTheTrialsAppliedForAsAppliedAndTheTotalsTellOfAnUnwritableRecord) {
    sign_in();
    collect();
    window().set_check_state(0, 1);
    apply();
    ASSERT_EQ(window().cell_text(0, kColumnResult), gbk(u8"申请成功"));

    app_.reset();
    app_.emplace(Endpoints::demo(demo_.port()), ProgramSetup{.record_file = folder_ / "apply-record.tsv"});
    sign_in();
    collect();
    EXPECT_EQ(window().list_view()->model()->index(0, kColumnResult).data().toString(), to_qstring(u8"已申请"));
    click(Control::按钮_全选);
    EXPECT_EQ(window().check_state(0), 0);
    EXPECT_EQ(window().check_state(1), 1);

    app_.reset();
    // A folder as the record file cannot be written; the totals label's tool tip then says the
    // record was not saved, and the count starts at 0.
    app_.emplace(Endpoints::demo(demo_.port()), ProgramSetup{.record_file = folder_.path()});  // a folder
    EXPECT_TRUE(widget<QStatusBar>(Control::状态条1)->findChildren<QLabel*>().at(1)->toolTip().contains(
        to_qstring(u8"申请记录没有保存")));
    EXPECT_EQ(part(1), to_qstring(u8"申请成功：0个"));
}

// Without a bus to reach, a notice goes nowhere and nothing is printed.
TEST(DbusNotifier, NoBusNoNoticeNothingPrinted) {
    // Static, so the captureless lambda, which converts to a plain QtMessageHandler, can reach it;
    // it is cleared in case the test runs again.
    static QStringList printed;
    printed.clear();
    const QtMessageHandler old = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { printed << message; });
    {
        // The bus address names a socket path that does not exist, so the connection cannot reach
        // a bus.
        DbusNotifier notifier(QStringLiteral("org.trialdesk.trialdesk"),
                              QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                            QStringLiteral("trialdesk-no-bus")));
        // The notifier is destroyed at the end of this block, before its connection is dropped.
        notifier.notify(ascii("TrialDesk"), gbk(u8"申请完毕：成功 9 个，失败 3 个"));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("trialdesk-no-bus"));
    // Handles any queued events so that messages they would print are caught before the old
    // handler returns.
    QCoreApplication::processEvents();
    qInstallMessageHandler(old);
    EXPECT_TRUE(printed.isEmpty()) << printed.join('\n').toStdString();
}

}  // namespace
}  // namespace trialdesk
