/*
 * Checks the CSV and clipboard text made from the trial list: quoting and formula guarding of
 * single cells, the whole list with its header and check column, and tab-separated row text.
 */
#include <gtest/gtest.h>

#include "service/fake_window.h"
#include "shell/csv_text.h"

namespace trialdesk {
namespace {

using testing::FakeWindow;

// Lets char8_t literals take part in std::string comparisons by viewing their bytes as char.
const char* u8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(CsvDocument, FieldsAsASpreadsheetReadsThem) {
    const struct {
        const char* intent;
        std::string cell;
        std::string field;
    } cases[] = {
        {"plain text stays", u8(u8"保温杯"), u8(u8"保温杯")},
        {"a comma is quoted", "a,b", "\"a,b\""},
        {"a semicolon is quoted", u8(u8"保温杯;=1+1"), u8(u8"\"保温杯;=1+1\"")},
        {"a tab inside is quoted", "a\tb", "\"a\tb\""},
        {"a quote is doubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a line break is quoted", "a\r\nb", "\"a\r\nb\""},
        {"a formula gets an apostrophe", "=1+1", "'=1+1"},
        {"so do plus, minus and at", "+1;-1;@SUM", "\"'+1;-1;@SUM\""},
        {"a formula behind blanks", " =1+1", "' =1+1"},
        {"a formula behind a full-width blank", u8(u8"\u3000=1+1"), u8(u8"'\u3000=1+1")},
        {"a formula behind a line break", "\n=1+1", "\"'\n=1+1\""},
        {"a tab first, whatever follows", "\tx", "\"'\tx\""},
        {"a minus inside is no formula", "a-b", "a-b"},
        {"blanks alone stay", "  ", "  "},
        {"bytes that are no UTF-8 are kept as text", "\xFF=1+1", "'\xFF=1+1"},
        {"so is a cut-off character before a formula", "\xE4\xBD=1", "'\xE4\xBD=1"},
        {"empty stays empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // Each cell becomes a one-row, one-column document: the UTF-8 byte-order mark, the field,
        // then CRLF. An apostrophe goes before an =, +, - or @ that follows only blanks (ordinary
        // or full-width) or line breaks, and before a leading tab. Quoting then applies to the
        // guarded text, so +1;-1;@SUM becomes '+1;-1;@SUM inside quotes.
        EXPECT_EQ(csv_document({{c.cell}}), "\xEF\xBB\xBF" + c.field + "\r\n");
    }
}

TEST(CsvDocument, TheListWithItsHeaderAndCheckBoxes) {
    FakeWindow window;
    window.append_row({ascii("1"), gbk(u8"保温杯"), ascii("5"), ascii("9"), gbk(u8"包邮"), ascii("7"),
                       ascii("http://vip/7.html")});
    window.append_row({ascii("2"), ascii("=cmd|' /C calc'!A0")});
    window.set_check_state(1, 1);
    // The first column holds each row's check state. Row 2 has only two cells, so its remaining
    // columns come out empty, and its formula-like title gains an apostrophe.
    EXPECT_EQ(listing_csv(window), u8(u8"\xEF\xBB\xBF勾选,ID,商品名称,试用份数,申请人数,是否包邮,商品ID,商品地址,申请状态\r\n"
                                     "0,1,保温杯,5,9,包邮,7,http://vip/7.html,\r\n"
                                     "1,2,'=cmd|' /C calc'!A0,,,,,,\r\n"));
    // Row text leaves out the check state and ends with a tab, because the result column is empty.
    EXPECT_EQ(row_text(window, 0), u8(u8"1\t保温杯\t5\t9\t包邮\t7\thttp://vip/7.html\t"));
}

TEST(RowText, BreaksInsideACellBecomeBlanks) {
    FakeWindow window;
    window.append_row({ascii("1"), ascii("a\tb\r\nc")});
    // The tab between a and b becomes one blank, and the CR LF pair before c becomes two.
    EXPECT_EQ(row_text(window, 0), "1\ta b  c\t\t\t\t\t\t");
}

// A row pasted into a spreadsheet is read as typed there: a title taken
// from a page must not become a live formula.
TEST(RowText, CellsASpreadsheetWouldTakeForFormulasAreKeptAsText) {
    FakeWindow window;
    window.append_row({ascii("1"), ascii("=HYPERLINK(\"http://x/\")"), ascii("-5"), ascii("\t@SUM(A1)"),
                       gbk(u8"包邮"), ascii("7"), ascii("+http://vip/7.html")});
    // A leading minus is guarded even on a number; a leading tab turns into a blank and the
    // apostrophe goes before it.
    EXPECT_EQ(row_text(window, 0),
              u8(u8"1\t'=HYPERLINK(\"http://x/\")\t'-5\t' @SUM(A1)\t包邮\t7\t'+http://vip/7.html\t"));
}

}  // namespace
}  // namespace trialdesk
