/*
 * Tests the window operations of the shell through the ShellTest fixture. Each test drives
 * window() and then reads the result back through window() or through the Qt widget underneath,
 * fetched with widget<T>() or control(). The tests cover GBK text crossing into Qt, list rows,
 * cells and check states, column widths, the enabled and visible flags, and the picture box. Row
 * operations show up in window() at once but reach the list view's model later, so the list test
 * polls the model with wait_until before reading it.
 */
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>

#include "shell/list_view.h"
#include "shell/listing_model.h"
#include "shell/qt_text.h"
#include "shell_fixture.h"

namespace trialdesk {
namespace {

using testing::ShellTest;

class WindowOpsTest : public ShellTest {};

// The cases hold quotes, full-width brackets, a circled digit and markup-like ASCII, and each must
// come back as the same bytes it was given.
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
        // A failing expectation names the control whose text did not come back.
        SCOPED_TRACE(form_name(c.control));
        window().set_text(c.control, c.text);
        EXPECT_EQ(window().text(c.control), c.text);
    }
    // The widget holds decoded Unicode, not GBK bytes, and the quotes come through unaltered.
    EXPECT_EQ(widget<QLabel>(Control::标签_商品详情)->text(), to_qstring(u8"点击查看\"加厚保温杯【包邮】\"详情"));
    // A character that GBK cannot hold, typed by the user, reads as "?".
    widget<QLineEdit>(Control::编辑框_用户名)->setText(QStringLiteral("a\U0001F600b"));
    // Only the one unencodable character is replaced, so the letters on both sides keep their
    // places.
    EXPECT_EQ(window().text(Control::编辑框_用户名), ascii("a?b"));
}

TEST_F(WindowOpsTest, RowsCellsAndChecksReadBackAndMissingOnesReadEmpty) {
    // This row gives only two cells, so its other cells read empty, as the address check below
    // shows.
    window().append_row({ascii("1"), gbk(u8"保温杯")});
    // Nine values, one more than the columns the (0, 8) probe below treats as valid, and one of
    // them is an empty GbkText.
    window().append_row({ascii("2"), gbk(u8"茶叶"), ascii("5"), ascii("9"), gbk(u8"包邮"), ascii("77"),
                         ascii("http://vip/77.html"), GbkText(), ascii("one too many")});
    // The window operations see every row at once, before the view does.
    EXPECT_EQ(window().row_count(), 2);
    EXPECT_EQ(window().cell_text(0, kColumnTitle), gbk(u8"保温杯"));
    EXPECT_EQ(window().cell_text(0, kColumnAddress), GbkText());
    EXPECT_EQ(window().cell_text(1, kColumnAddress), ascii("http://vip/77.html"));
    // These are the negative row, the row equal to row_count, the negative column and column 8;
    // each reads empty and ignores writes.
    for (const auto& [row, column] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 8}}) {
        EXPECT_EQ(window().cell_text(row, column), GbkText());
        window().set_cell_text(row, column, ascii("x"));  // does nothing
    }
    // A check state outside the row range is neither stored nor read: row 5 stays 0.
    EXPECT_EQ(window().check_state(1), 0);
    window().set_check_state(1, 1);
    window().set_check_state(5, 1);
    EXPECT_EQ(window().check_state(1), 1);
    EXPECT_EQ(window().check_state(5), 0);
    window().set_cell_text(1, kColumnResult, gbk(u8"申请成功"));

    // The model catches up asynchronously, so the test waits for both rows before checking what
    // the view shows.
    ASSERT_TRUE(wait_until([&] { return window().list_view()->model()->rowCount() == 2; }));
    auto* model = window().list_view()->model();
    EXPECT_EQ(model->index(1, kColumnResult).data().toString(), to_qstring(u8"申请成功"));
    // The check box lives only in the number column; the title column has no check-state data at
    // all.
    EXPECT_EQ(model->index(1, kColumnNumber).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->index(0, kColumnNumber).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(model->index(1, kColumnTitle).data(Qt::CheckStateRole).isValid());

    // Nothing is selected yet, so the current row is -1, and deleting every row returns it to -1.
    EXPECT_EQ(window().current_row(), -1);
    window().list_view()->selectRow(1);
    EXPECT_EQ(window().current_row(), 1);
    window().delete_all_rows();
    EXPECT_EQ(window().current_row(), -1);
    EXPECT_EQ(window().row_count(), 0);
}

// A width of 0 is kept as set and can be widened again later; column 9 is out of range, so setting
// it is ignored and reading it gives 0.
TEST_F(WindowOpsTest, ColumnWidthsIncludingZero) {
    window().set_column_width(kColumnTitle, 189);
    window().set_column_width(kColumnResult, 0);
    window().set_column_width(9, 10);
    EXPECT_EQ(window().column_width(kColumnTitle), 189);
    EXPECT_EQ(window().column_width(kColumnResult), 0);
    EXPECT_EQ(window().column_width(9), 0);
    window().set_column_width(kColumnResult, 60);
    EXPECT_EQ(window().column_width(kColumnResult), 60);
}

// The address label cannot be made visible, yet it still stores and returns text.
TEST_F(WindowOpsTest, EnabledAndVisibleButTheAddressStoreStaysHidden) {
    window().set_enabled(Control::按钮_采集, true);
    EXPECT_TRUE(window().control(Control::按钮_采集)->isEnabled());
    window().set_visible(Control::标签5, false);
    EXPECT_FALSE(window().control(Control::标签5)->isVisible());
    window().set_visible(Control::标签5, true);
    EXPECT_TRUE(window().control(Control::标签5)->isVisible());
    window().set_visible(Control::标签_商品地址, true);
    EXPECT_FALSE(window().control(Control::标签_商品地址)->isVisible());
    window().set_text(Control::标签_商品地址, ascii("http://vip/1.html"));
    EXPECT_EQ(window().text(Control::标签_商品地址), ascii("http://vip/1.html"));
}

// Copies the bytes as they stand; a string literal converts to QByteArray without its terminating
// null.
ByteBuffer bytes_of(const QByteArray& data) {
    return ByteBuffer(data.begin(), data.end());
}

// Two frames of one pixel each, with a delay: the smallest animated GIF.
ByteBuffer two_frame_gif() {
    // The frame bytes are appended twice after the header, and one closing byte follows them.
    const unsigned char frame[] = {0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,  // 100 ms
                                   0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
                                   0x02, 0x02, 0x44, 0x01, 0x00};
    const unsigned char header[] = {'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                                    0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00};
    ByteBuffer gif(std::begin(header), std::end(header));
    for (int i = 0; i < 2; ++i) gif.insert(gif.end(), std::begin(frame), std::end(frame));
    gif.push_back(0x3B);
    return gif;
}

// The box scales its contents. A still picture sets a pixmap at its own size, a GIF starts a
// running movie, and bytes that decode to nothing or an empty buffer clear both.
TEST_F(WindowOpsTest, PictureBoxShowsStillAndAnimatedPicturesStretchedAndClears) {
    auto* box = widget<QLabel>(Control::图片框_商品图片);
    EXPECT_TRUE(box->hasScaledContents());

    // The BMP is encoded in memory through a QBuffer, so no file is needed.
    QImage image(40, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "BMP"));
    window().set_picture(Control::图片框_商品图片, bytes_of(bmp));
    EXPECT_EQ(box->pixmap().size(), QSize(40, 10));

    window().set_picture(Control::图片框_商品图片, two_frame_gif());
    ASSERT_NE(box->movie(), nullptr);
    EXPECT_EQ(box->movie()->frameCount(), 2);
    EXPECT_EQ(box->movie()->state(), QMovie::Running);

    // Undecodable bytes clear the running movie and leave no pixmap behind.
    window().set_picture(Control::图片框_商品图片, bytes_of("no picture at all"));
    EXPECT_EQ(box->movie(), nullptr);
    EXPECT_TRUE(box->pixmap().isNull());

    window().set_picture(Control::图片框_商品图片, bytes_of(bmp));
    // An empty buffer clears a still picture shown before it.
    window().set_picture(Control::图片框_商品图片, {});
    EXPECT_TRUE(box->pixmap().isNull());
}

}  // namespace
}  // namespace trialdesk
