/*
 * Checks conversion between UTF-8 and GBK: a table of utf8_to_gbk cases, a large input, some
 * gbk_to_utf8 checks and round trips through the gbk() literal helper. The table fixes the
 * replacement rule. Each character without a GBK form becomes one "?". Malformed input becomes one
 * "?" per ill-formed unit the cases name, and output ends at the first zero byte.
 */
#include <gtest/gtest.h>

#include "text/code_page.h"

namespace trialdesk {
namespace {

// Each case pairs UTF-8 input with the exact GBK bytes expected, labelled by intent.
TEST(Utf8ToGbk, Conversions) {
    const struct {
        const char* intent;
        std::string utf8;
        std::string gbk;
    } cases[] = {
        {"page count", "\xE5\x85\xB1 12 \xE9\xA1\xB5", "\xB9\xB2 12 \xD2\xB3"},  // 共 12 页
        {"ascii unchanged", "<dd class=\"item\">", "<dd class=\"item\">"},
        {"euro sign is 0x80 as in code page 936", "\xE2\x82\xAC", "\x80"},
        {"Thai letter has no GBK form", "a\xE0\xB8\x81" "b", "a?b"},
        {"emoji has no GBK form", "\xF0\x9F\x98\x80", "?"},
        {"lone 0xFF", "\xFF", "?"},
        {"truncated sequence, then ASCII survives", "\xE4\xB8" "AB", "?AB"},
        {"truncated at the very end", "x\xE4\xB8", "x?"},
        // One "?" for each maximal ill-formed part, whatever the system's
        // own converter counts.
        {"encoded surrogate, one for each byte", "\xED\xA0\x80" "a", "???a"},
        {"overlong form, one for each byte", "\xE0\x80\x80", "???"},
        {"beyond U+10FFFF, one for each byte", "\xF4\x90\x80\x80", "????"},
        {"truncated four-byte sequence", "\xF0\x9F\x98" "a", "?a"},
        {"stops at a zero byte", std::string("a\0b", 3), "a"},
        // Characters that Unicode marks as ignorable still have no GBK form.
        {"zero width space", "a\xE2\x80\x8B" "b", "a?b"},
        {"byte order mark", "\xEF\xBB\xBF" "a", "?a"},
        {"soft hyphen", "a\xC2\xAD" "b", "a?b"},
        {"variation selector after a character", "\xE5\x85\xB1\xEF\xB8\x8F", "\xB9\xB2?"},
        {"zero width joiner between two emoji", "\xF0\x9F\x98\x80\xE2\x80\x8D\xF0\x9F\x98\x80", "???"},
        {"word joiner", "a\xE2\x81\xA0", "a?"},
        {"Arabic letter mark (found by fuzzing)", "\xD8\x9C", "?"},
        {"empty", "", ""},
    };
    // SCOPED_TRACE names the case's intent in any failure; the other cases still run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(utf8_to_gbk(c.utf8).bytes(), c.gbk);
    }
}

// Output must not be cut short on a long input.
TEST(Utf8ToGbk, LargeInputConvertedWhole) {
    std::string utf8;
    // Each repeat is a three-byte UTF-8 character plus one ASCII byte.
    for (int i = 0; i < 300000; ++i) utf8 += "\xE5\x85\xB1" "a";  // 共a
    const GbkText gbk_text = utf8_to_gbk(utf8);
    // Each repeat gives two GBK bytes plus one, so 300000 × 3 = 900000.
    ASSERT_EQ(gbk_text.size(), 900000u);
    // The last three bytes must be the final repeat's conversion, showing the tail was reached.
    EXPECT_EQ(gbk_text.view().substr(gbk_text.size() - 3), "\xB9\xB2" "a");
}

// Spot checks: two-byte pairs with an ASCII tail, empty input, the single byte 0x80, and a lead
// byte with no second byte.
TEST(GbkToUtf8, Conversions) {
    EXPECT_EQ(gbk_to_utf8(GbkText(std::string_view("\xD5\xC5\xC8\xFD" "_a"))), "\xE5\xBC\xA0\xE4\xB8\x89_a");
    EXPECT_EQ(gbk_to_utf8(GbkText()), "");
    // 0x80 maps back to the same three-byte sequence the euro case converts from, so both
    // directions agree.
    EXPECT_EQ(gbk_to_utf8(GbkText(std::string_view("\x80"))), "\xE2\x82\xAC");
    // A lead byte with nothing after it still gives something, and the rest survives.
    EXPECT_EQ(gbk_to_utf8(GbkText(std::string_view("a\x81"))).substr(0, 1), "a");
}

// gbk() converts a u8 literal; the first check pins its bytes, the second converts back and must
// give the original UTF-8.
TEST(Gbk, LiteralsRoundTrip) {
    EXPECT_EQ(gbk(u8"开始采集").bytes(), "\xBF\xAA\xCA\xBC\xB2\xC9\xBC\xAF");
    EXPECT_EQ(gbk_to_utf8(gbk(u8"状态：登陆成功")), reinterpret_cast<const char*>(u8"状态：登陆成功"));
}

}  // namespace
}  // namespace trialdesk
