/*
 * Checks extract_between and extract_all_between on GBK text. extract_between returns the bytes
 * between the first open marker and the next close marker after it, empty when either is missing.
 * Letter case must match unless asked otherwise. extract_all_between ignores case by default and
 * fills a list it clears first, trimming blanks and stopping at the first blank match; it returns
 * the count. A large page checks that many matches come through whole.
 */
#include <gtest/gtest.h>

#include "text/code_page.h"
#include "text/extract.h"

namespace trialdesk {
namespace {

TEST(ExtractBetween, Cases) {
    // Each case gives a text, both markers and the one result expected.
    const struct {
        const char* intent;
        GbkText text, open, close;
        GbkText expected;
    } cases[] = {
        {"content", ascii("<b>x</b>"), ascii("<b>"), ascii("</b>"), ascii("x")},
        {"close right after open", ascii("a<b></b>"), ascii("<b>"), ascii("</b>"), GbkText()},
        {"open missing", ascii("x</b>"), ascii("<b>"), ascii("</b>"), GbkText()},
        {"close missing", ascii("<b>x"), ascii("<b>"), ascii("</b>"), GbkText()},
        {"close only before open", ascii("</b>x<b>y"), ascii("<b>"), ascii("</b>"), GbkText()},
        {"exact case", ascii("<B>x</B>"), ascii("<b>"), ascii("</b>"), GbkText()},
        {"markers never overlap", ascii("aXa"), ascii("aX"), ascii("Xa"), GbkText()},
        {"quote placeholder", ascii("<a title=\"Face cream\" x>"), gbk(u8"title=#引号"), gbk(u8"#引号"),
         ascii("Face cream")},
        {"nothing trimmed", ascii("[ x ]"), ascii("["), ascii("]"), ascii(" x ")},
    };
    // Each case is labelled by SCOPED_TRACE; the default is the first match with exact case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(extract_between(c.text, c.open, c.close), c.expected);
    }
    // The fourth argument picks the match: 2 gives the second <b> content, "2".
    EXPECT_EQ(extract_between(ascii("<b>1</b><b>2</b>"), ascii("<b>"), ascii("</b>"), 2), ascii("2"));
    // true ignores letter case on both markers: "<b>" finds "<B>" and "</B>" finds "</b>".
    EXPECT_EQ(extract_between(ascii("<B>x</b>"), ascii("<b>"), ascii("</B>"), 1, true), ascii("x"));
}

// In a marker the placeholder stands for a double quote, as the "quote placeholder" case shows. A
// text that spells the placeholder out, with no quote in it, so gives an empty result.
TEST(ExtractBetween, PlaceholderMatchesItsGbkSpelling) {
    // The placeholder is matched by its GBK bytes; they must be the ones the
    // converter gives for the literal.
    EXPECT_EQ(extract_between(gbk(u8"v=#引号1#引号"), gbk(u8"v=#引号"), gbk(u8"#引号")), GbkText());
    EXPECT_EQ(gbk(u8"#引号").bytes(), "#\xD2\xFD\xBA\xC5");
}

// Each case adds ExtractAllOptions, set with designated initializers, and the whole list expected.
TEST(ExtractAllBetween, Cases) {
    const struct {
        const char* intent;
        GbkText text, open, close;
        // Omitted fields keep their defaults, so {} means no case sensitivity, no max_len limit,
        // start 0 and no prefix or suffix.
        ExtractAllOptions options;
        TextList expected;
    } cases[] = {
        {"blank match ends the extraction", ascii("<i>1</i><i> </i><i>3</i>"), ascii("<i>"), ascii("</i>"), {},
         {ascii("1")}},
        {"letter case ignored for every match", ascii("<I>1</I><i>2</i><I>3</I>"), ascii("<i>"), ascii("</i>"),
         {}, {ascii("1"), ascii("2"), ascii("3")}},
        {"case sensitive on request", ascii("<I>1</I><i>2</i>"), ascii("<i>"), ascii("</i>"),
         {.case_sensitive = true}, {ascii("2")}},
        {"max_len skips longer contents", ascii("<i>1</i><i>22</i><i>3</i>"), ascii("<i>"), ascii("</i>"),
         {.max_len = 1}, {ascii("1"), ascii("3")}},
        {"negative max_len skips all", ascii("<i>1</i><i>2</i>"), ascii("<i>"), ascii("</i>"), {.max_len = -1},
         {}},
        {"same marker both ways", ascii("|a|b|c|"), ascii("|"), ascii("|"), {},
         {ascii("a"), ascii("b"), ascii("c")}},
        {"blanks trimmed, line breaks kept", ascii("<i> x\xA1\xA1</i><i>\r\nx\r\n</i>"), ascii("<i>"),
         ascii("</i>"), {}, {ascii("x"), ascii("\r\nx\r\n")}},
        {"prefix, suffix and kept markers", ascii("<I>1</I>"), ascii("<i>"), ascii("</i>"),
         {.prefix = ascii("["), .suffix = ascii("]"), .keep_open = true, .keep_close = true},
         {ascii("<i>[1]</i>")}},
        {"start position", ascii("<i>1</i><i>2</i>"), ascii("<i>"), ascii("</i>"), {.start = 5},
         {ascii("2")}},
        {"no placeholder here", gbk(u8"<#引号>"), gbk(u8"<"), gbk(u8">"), {}, {gbk(u8"#引号")}},
        {"open without close", ascii("<i>1</i><i>2"), ascii("<i>"), ascii("</i>"), {}, {ascii("1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // Starts non-empty: the expected lists never hold "stale", so each case shows the list was
        // cleared.
        TextList results{ascii("stale")};
        // The returned count must equal the number of items left in the list.
        EXPECT_EQ(extract_all_between(c.text, c.open, c.close, results, c.options),
                  static_cast<std::int32_t>(c.expected.size()));
        EXPECT_EQ(results, c.expected);
    }
}

// 200000 matches on one page; the count and the last item show none were lost.
TEST(ExtractAllBetween, ManyMatchesNeedNoDeepCalls) {
    std::string page;
    for (int i = 0; i < 200000; ++i) page += "<dd class=\"item\">\xB9\xB2" + std::to_string(i) + "</dd>";
    TextList items;
    // The page has lower-case "dd" but the marker says "DD"; it still matches, since case is
    // ignored by default.
    ASSERT_EQ(extract_all_between(GbkText(page), ascii("<DD class=\"item\">"), ascii("</dd>"), items), 200000);
    EXPECT_EQ(items.back(), GbkText(std::string_view("\xB9\xB2" "199999")));
}

}  // namespace
}  // namespace trialdesk
