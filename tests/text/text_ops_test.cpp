/*
 * Tests the GbkText helpers: construction that stops at a zero byte, the 1-based mid_text,
 * trimming and removing blanks, replace_text, text_to_int and split_text. Many cases put a byte
 * that looks like ASCII inside a two-byte pair, to check that each helper walks the text by
 * character.
 */
#include <limits>

#include <gtest/gtest.h>

#include "text/text_ops.h"

namespace trialdesk {
namespace {

GbkText raw(std::string_view bytes) { return GbkText(bytes); }
// The two-byte pair that the blank helpers treat as a space, alongside ' '.
const GbkText kFullWidthSpace = raw("\xA1\xA1");

TEST(GbkText, StopsAtTheFirstZeroByte) {
    // The explicit length 3 carries the zero byte into the constructor, which keeps only the bytes
    // before it.
    EXPECT_EQ(GbkText(std::string_view("A\0B", 3)).bytes(), "A");
    EXPECT_EQ(bytes_to_text(ByteBuffer{0x41, 0x00, 0x42}), ascii("A"));
    EXPECT_EQ(bytes_to_text(ByteBuffer{0x41, 0x42}), ascii("AB"));
    EXPECT_TRUE(bytes_to_text(ByteBuffer{}).empty());
}

TEST(MidText, Cases) {
    const GbkText t = ascii("abcdef");
    EXPECT_EQ(mid_text(t, 2, 3), ascii("bcd"));
    EXPECT_EQ(mid_text(t, 5, 10), ascii("ef"));
    // A start of 0 gives an empty text and is not clamped to 1.
    EXPECT_EQ(mid_text(t, 0, 2), GbkText());
    EXPECT_EQ(mid_text(t, 7, 1), GbkText());
    EXPECT_EQ(mid_text(t, 1, 0), GbkText());
}

TEST(Blanks, TrimAndRemove) {
    const GbkText x = ascii(" x") + kFullWidthSpace;
    EXPECT_EQ(trim_spaces(x), ascii("x"));
    // Only ' ' and the full-width pair count as blanks. Carriage returns and line feeds stay.
    EXPECT_EQ(trim_spaces(ascii("\r\nx\r\n")), ascii("\r\nx\r\n"));
    EXPECT_EQ(trim_spaces(ascii("  ") + kFullWidthSpace), GbkText());
    EXPECT_EQ(trim_spaces(ascii(" a b ")), ascii("a b"));
    // 0xB0 0xA1 is one character; the 0xA1 that follows is a lone lead byte,
    // so no full-width space ends this text.
    EXPECT_EQ(trim_spaces(raw("\xB0\xA1\xA1")), raw("\xB0\xA1\xA1"));
    // Here "\xA1\xA1" starts on a boundary, so it is a full-width space and is trimmed.
    EXPECT_EQ(trim_spaces(raw("\xB0\xA1\xA1\xA1")), raw("\xB0\xA1"));

    EXPECT_EQ(remove_spaces(ascii("1 000")), ascii("1000"));
    EXPECT_EQ(remove_spaces(ascii("1") + kFullWidthSpace + ascii("000")), ascii("1000"));
    // Tabs and line breaks are kept; only the two blank kinds are dropped.
    EXPECT_EQ(remove_spaces(ascii("1\t0\r\n0")), ascii("1\t0\r\n0"));
    EXPECT_EQ(remove_spaces(raw("\xB0\xA1\xA1\xA1")), raw("\xB0\xA1"));
}

TEST(ReplaceText, Cases) {
    // A last argument of true matches exact case and false folds ASCII letters, as the 221 and 224
    // cases show.
    EXPECT_EQ(replace_text(ascii("aXbXc"), ascii("X"), ascii("--"), true), ascii("a--b--c"));
    // Matches are replaced left to right without overlap, so "aaa" gives "ba".
    EXPECT_EQ(replace_text(ascii("aaa"), ascii("aa"), ascii("b"), true), ascii("ba"));
    EXPECT_EQ(replace_text(ascii("set-cookie: a"), ascii("Set-Cookie"), ascii("Set-Cookie"), false),
              ascii("Set-Cookie: a"));
    // An empty replacement deletes each match.
    EXPECT_EQ(replace_text(ascii("Set-Cookie:a"), ascii("set-cookie:"), GbkText(), false), ascii("a"));
    EXPECT_EQ(replace_text(ascii("abc"), ascii("B"), ascii("x"), true), ascii("abc"));
    // An 'A' that is a pair's second byte is left alone.
    EXPECT_EQ(replace_text(raw("\x81\x41" "A"), ascii("A"), ascii("x"), true), raw("\x81\x41" "x"));
}

// Leading blanks are skipped, then an optional sign and digits are read; full-width digits and
// minus count as well. The first other character ends the number, a text with no digits gives 0,
// and overflow stops at the int32 limits.
TEST(TextToInt, Cases) {
    const struct {
        GbkText text;
        std::int32_t value;
    } cases[] = {
        {raw("100\xB7\xDD"), 100},                       // 100份
        {ascii("1,000"), 1},
        {ascii(" 12"), 12},
        {ascii("\t\r\n 7x"), 7},
        {ascii("-5"), -5},
        {ascii("+8"), 8},
        {raw("\xA3\xB1\xA3\xB2"), 12},                  // full-width １２
        {raw("\xA3\xAD\xA3\xB3"), -3},                  // full-width －３
        {kFullWidthSpace + ascii("9"), 9},
        {ascii(""), 0},
        {ascii("abc"), 0},
        {raw("\xB7\xDD" "100"), 0},                      // 份100
        {ascii("- 5"), 0},
        {ascii("99999999999"), std::numeric_limits<std::int32_t>::max()},
        {ascii("-99999999999"), std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.bytes());
        EXPECT_EQ(text_to_int(c.text), c.value);
    }
}

// A trailing separator adds no empty piece, but a leading or doubled one does.
TEST(SplitText, Cases) {
    const struct {
        GbkText text;
        TextList pieces;
    } cases[] = {
        {ascii("a;;b"), {ascii("a"), GbkText(), ascii("b")}},
        {ascii(";a"), {GbkText(), ascii("a")}},
        {ascii("a;"), {ascii("a")}},
        {ascii(";"), {GbkText()}},
        {ascii(""), {}},
        {raw("\x81;" ";x"), {raw("\x81;"), ascii("x")}},  // ";" as a pair's second byte is no separator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.bytes());
        EXPECT_EQ(split_text(c.text, ascii(";")), c.pieces);
    }
    // A separator longer than one byte is matched whole.
    EXPECT_EQ(split_text(ascii("a; b; a"), ascii("; ")), (TextList{ascii("a"), ascii("b"), ascii("a")}));
}

}  // namespace
}  // namespace trialdesk
