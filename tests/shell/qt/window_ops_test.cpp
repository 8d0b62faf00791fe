/*
 * Exercises the window's operations where program text meets Qt: texts set and read back as GBK,
 * the list's rows, cells, checks and tool tips, column widths, enabled and visible states, and the
 * picture box. The window holds its rows itself, and the view's model sees them only after
 * publishing or after events are processed. Tests therefore call listing()->publish() or wait on
 * the model's row count before reading the model. Rows and columns out of range read empty, and
 * writing to them does nothing. The picture test encodes images in several formats in memory and
 * checks what each set_picture shows.
 */
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QSignalSpy>
#include <QTextDocument>

#include "demo/pictures.h"
#include "shell/qt/list_view.h"
#include "shell/qt/listing_model.h"
#include "shell/qt/qt_text.h"
#include "shell_fixture.h"

namespace trialdesk {
namespace {

using testing::ShellTest;

class WindowOpsTest : public ShellTest {};

TEST_F(WindowOpsTest, TextsCrossTheQtEdgeAsGbk) {
    const struct {
        Control control;
        GbkText text;
    } cases[] = {
        {Control::标签_商品详情, gbk(u8"点击查看\"加厚保温杯【包邮】\"详情")},
        {Control::按钮_开始申请, gbk(u8"停止申请")},
        {Control::编辑框_用户名, gbk(u8"用户①")},
        {Control::标签_申请状态, ascii("<b>not rich text</b>")},
        {Control::分组框5, gbk(u8"试客登陆")},
    };
    for (const auto& c : cases) {
        // form_name labels each case's control in the failure trace.
        SCOPED_TRACE(form_name(c.control));
        window().set_text(c.control, c.text);
        EXPECT_EQ(window().text(c.control), c.text);
    }
    // The QLabel itself receives decoded Unicode, with quotes and brackets intact.
    EXPECT_EQ(widget<QLabel>(Control::标签_商品详情)->text(), to_qstring(u8"点击查看\"加厚保温杯【包邮】\"详情"));
    // A character that GBK cannot hold, typed by the user, reads as "?".
    widget<QLineEdit>(Control::编辑框_用户名)->setText(QStringLiteral("a\U0001F600b"));
    // The emoji is two UTF-16 units but reads back as a single ?.
    EXPECT_EQ(window().text(Control::编辑框_用户名), ascii("a?b"));
}

TEST_F(WindowOpsTest, RowsCellsAndChecksReadBackAndMissingOnesReadEmpty) {
    // Only two cells are given; the rest of the row reads empty.
    window().append_row({ascii("1"), gbk(u8"保温杯")});
    // Nine cells are given; the last lies past the columns and is dropped, which is why column 8
    // reads empty below.
    window().append_row({ascii("2"), gbk(u8"茶叶"), ascii("5"), ascii("9"), gbk(u8"包邮"), ascii("77"),
                         ascii("http://vip/77.html"), GbkText(), ascii("one too many")});
    // The window operations see every row at once, before the view does.
    EXPECT_EQ(window().row_count(), 2);
    EXPECT_EQ(window().cell_text(0, kColumnTitle), gbk(u8"保温杯"));
    EXPECT_EQ(window().cell_text(0, kColumnAddress), GbkText());
    EXPECT_EQ(window().cell_text(1, kColumnAddress), ascii("http://vip/77.html"));
    // Each pair is one step outside the rows (-1 and 2) or the columns (-1 and 8).
    for (const auto& [row, column] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 8}}) {
        EXPECT_EQ(window().cell_text(row, column), GbkText());
        window().set_cell_text(row, column, ascii("x"));  // does nothing
    }
    EXPECT_EQ(window().check_state(1), 0);
    window().set_check_state(1, 1);
    // Row 5 does not exist, so setting its check does nothing and it reads 0.
    window().set_check_state(5, 1);
    EXPECT_EQ(window().check_state(1), 1);
    EXPECT_EQ(window().check_state(5), 0);
    window().set_cell_text(1, kColumnResult, gbk(u8"申请成功"));

    // The model catches up through events, hence the wait.
    ASSERT_TRUE(wait_until([&] { return window().list_view()->model()->rowCount() == 2; }));
    auto* model = window().list_view()->model();
    EXPECT_EQ(model->index(1, kColumnResult).data().toString(), to_qstring(u8"申请成功"));
    EXPECT_EQ(model->index(1, kColumnNumber).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->index(0, kColumnNumber).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Only the number column carries a check box; other columns return no check state at all.
    EXPECT_FALSE(model->index(1, kColumnTitle).data(Qt::CheckStateRole).isValid());

    // -1 means no row is current.
    EXPECT_EQ(window().current_row(), -1);
    window().list_view()->selectRow(1);
    EXPECT_EQ(window().current_row(), 1);
    window().delete_all_rows();
    // Deleting all rows also drops the current row.
    EXPECT_EQ(window().current_row(), -1);
    EXPECT_EQ(window().row_count(), 0);
}

TEST_F(WindowOpsTest, ACellsToolTipShowsUntilANewTextOfTheCell) {
    window().append_row({ascii("1"), gbk(u8"保温杯")});
    window().append_row({ascii("2"), gbk(u8"茶叶")});
    window().set_cell_text(0, kColumnResult, gbk(u8"申请失败"));
    window().set_cell_tool_tip(0, kColumnResult, gbk(u8"网络错误：连接中断（vip）"));
    window().set_cell_tool_tip(1, kColumnTitle, gbk(u8"说明"));
    // Row 2 lies past the two rows and column 8 past the columns, so both calls are ignored.
    window().set_cell_tool_tip(2, kColumnResult, ascii("no such row"));  // does nothing
    window().set_cell_tool_tip(0, 8, ascii("no such column"));
    window().listing()->publish();
    auto* model = window().list_view()->model();
    const auto tip = [&](int row, int column) { return model->index(row, column).data(Qt::ToolTipRole).toString(); };
    EXPECT_EQ(tip(0, kColumnResult), to_qstring(u8"网络错误：连接中断（vip）"));
    EXPECT_EQ(tip(0, kColumnTitle), to_qstring(u8"保温杯"));  // no tip of its own: its whole text
    EXPECT_EQ(tip(1, kColumnTitle), to_qstring(u8"说明"));

    // The view hears of each change, so a tip it shows is never stale.
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    // Writing a cell clears that cell's own tip even when the text is unchanged, so the tip falls
    // back to the text.
    window().set_cell_text(0, kColumnResult, gbk(u8"申请失败"));  // the same text, written anew
    EXPECT_EQ(tip(0, kColumnResult), to_qstring(u8"申请失败"));
    ASSERT_FALSE(changes.isEmpty());
    bool told_of_the_tip = false;
    // Argument 2 of dataChanged is the list of roles. At least one signal must name ToolTipRole,
    // or a view could keep showing the old tip.
    for (const auto& change : changes)
        told_of_the_tip |= change.at(2).value<QList<int>>().contains(Qt::ToolTipRole);
    EXPECT_TRUE(told_of_the_tip);
    // An empty tip removes the cell's tip, so its text shows again.
    window().set_cell_tool_tip(1, kColumnTitle, {});
    EXPECT_EQ(tip(1, kColumnTitle), to_qstring(u8"茶叶"));

    window().set_cell_tool_tip(1, kColumnResult, ascii("gone with the rows"));
    window().delete_all_rows();
    window().append_row({ascii("1"), ascii("a")});
    window().append_row({ascii("2"), ascii("b")});
    window().listing()->publish();
    // Tips belong to the rows: after the rows are deleted and added again, row 1's old tip is gone
    // and its empty result cell gives an empty tip.
    EXPECT_EQ(tip(1, kColumnResult), QString());
}

TEST_F(WindowOpsTest, RowToolTipsShowTheCellAsItStandsAlsoWhenItLooksLikeMarkup) {
    // Two titles look like markup, one has a double space, and one is plain.
    const GbkText cells[] = {gbk(u8"<b>新款</b> 保温杯"), ascii("<img src=\"/x.png\"> & <a href=\"http://x/\">x</a>"),
                             gbk(u8"保温杯  加厚"), gbk(u8"保温杯")};
    for (const GbkText& cell : cells) window().append_row({ascii("1"), cell});
    ASSERT_TRUE(wait_until([&] { return window().list_view()->model()->rowCount() == 4; }));
    for (int row = 0; row < 4; ++row) {
        const QString title = to_qstring(cells[row]);
        SCOPED_TRACE(title.toStdString());
        // What a tool tip shows: rich text when the text looks like it.
        const QString tip = window().list_view()->model()->index(row, kColumnTitle).data(Qt::ToolTipRole).toString();
        QTextDocument shown;
        shown.setHtml(tip);
        // If Qt would render the tip as rich text, the plain text it renders must equal the title;
        // otherwise the tip must be the title itself. Either way, markup shows as written and the
        // double space survives.
        EXPECT_EQ(Qt::mightBeRichText(tip) ? shown.toPlainText() : tip, title);
    }
}

TEST_F(WindowOpsTest, ColumnWidthsIncludingZero) {
    window().set_column_width(kColumnTitle, 189);
    window().set_column_width(kColumnResult, 0);
    // Column 9 is outside the list, so setting it is ignored and reading it gives 0.
    window().set_column_width(9, 10);
    EXPECT_EQ(window().column_width(kColumnTitle), 189);
    EXPECT_EQ(window().column_width(kColumnResult), 0);
    EXPECT_EQ(window().column_width(9), 0);
    // A column set to width 0 can be widened again.
    window().set_column_width(kColumnResult, 60);
    EXPECT_EQ(window().column_width(kColumnResult), 60);
}

TEST_F(WindowOpsTest, EnabledAndVisibleButTheAddressStoreStaysHidden) {
    window().set_enabled(Control::按钮_采集, true);
    EXPECT_TRUE(window().control(Control::按钮_采集)->isEnabled());
    window().set_visible(Control::标签5, false);
    EXPECT_FALSE(window().control(Control::标签5)->isVisible());
    window().set_visible(Control::标签5, true);
    EXPECT_TRUE(window().control(Control::标签5)->isVisible());
    // 标签_商品地址 stays hidden even when asked to show, yet it still stores and returns its text.
    window().set_visible(Control::标签_商品地址, true);
    EXPECT_FALSE(window().control(Control::标签_商品地址)->isVisible());
    window().set_text(Control::标签_商品地址, ascii("http://vip/1.html"));
    EXPECT_EQ(window().text(Control::标签_商品地址), ascii("http://vip/1.html"));
}

ByteBuffer bytes_of(const QByteArray& data) {
    return ByteBuffer(data.begin(), data.end());
}

ByteBuffer bytes_of_text(std::string_view data) {
    return ByteBuffer(data.begin(), data.end());
}

// Renders the image in the given Qt format into memory. A failed save is reported against the
// format, and whatever bytes were written are still returned.
ByteBuffer encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes_of(bytes);
}

TEST_F(WindowOpsTest, PictureBoxTellsFormatsByTheirBytesStretchesThemAndClears) {
    auto* box = widget<QLabel>(Control::图片框_商品图片);
    // Scaled contents is what stretches a still picture over the whole box.
    EXPECT_TRUE(box->hasScaledContents());
    QImage image(40, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    const ByteBuffer bmp = encoded(image, "BMP");

    enum Shown { none, still, animation };
    const struct {
        const char* intent;
        ByteBuffer bytes;
        Shown shown;
    } cases[] = {
        {"JPEG", bytes_of_text(demo::embedded_jpeg(0)), still},
        {"still GIF", bytes_of_text(demo::gif_picture(7, 1, false)), still},
        {"animated GIF", bytes_of_text(demo::gif_picture(7, 1, true)), animation},
        {"BMP", bytes_of_text(demo::bmp_picture(7, 1)), still},
        {"PNG", encoded(image, "PNG"), still},
        {"icon", encoded(image.scaled(32, 32), "ICO"), still},
        {"bytes that are no picture", bytes_of_text("no picture at all"), none},
        {"no bytes", {}, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // Showing a BMP before each case proves the case's bytes replace what was there, including
        // after a case shows nothing.
        window().set_picture(Control::图片框_商品图片, bmp);  // whatever was shown before goes
        window().set_picture(Control::图片框_商品图片, c.bytes);
        // Only an animated GIF leaves a movie on the box. Stills set a pixmap and no movie, and
        // unreadable or empty bytes leave neither.
        EXPECT_EQ(box->movie() != nullptr, c.shown == animation);
        EXPECT_EQ(!box->pixmap().isNull(), c.shown == still);
        if (c.shown == still) {
            // The pixmap is stretched to the contents rect, e.g. the 40 x 10 PNG takes the box's
            // full size, not its own.
            EXPECT_EQ(box->pixmap().size(), box->contentsRect().size());  // stretched
        }
        if (c.shown == animation) {
            // The demo's animated GIF has four frames and is already playing once set.
            EXPECT_EQ(box->movie()->frameCount(), 4);
            EXPECT_EQ(box->movie()->state(), QMovie::Running);
            EXPECT_EQ(box->movie()->currentPixmap().size(), box->contentsRect().size());
        }
    }
}

}  // namespace
}  // namespace trialdesk
