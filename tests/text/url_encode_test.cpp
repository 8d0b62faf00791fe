/*
 * Tests url_encode(input, keep_safe, to_utf8). With to_utf8 set the text becomes UTF-8 bytes
 * first. With keep_safe set, ASCII letters, digits, '-' and '.' pass through, and every other
 * byte, '_' and '~' included, becomes %XX in uppercase hex. Without it, every byte is encoded.
 * Empty input gives empty output under all four flag combinations.
 */
#include <gtest/gtest.h>

#include "text/url_encode.h"

namespace trialdesk {
namespace {

TEST(UrlEncode, Cases) {
    const struct {
        GbkText input;
        bool keep_safe, to_utf8;
        const char* expected;
    } cases[] = {
        {gbk(u8"张三_a.b"), true, true, "%E5%BC%A0%E4%B8%89%5Fa.b"},
        {gbk(u8"张三"), true, false, "%D5%C5%C8%FD"},
        {ascii("a b/c~d*e"), true, false, "a%20b%2Fc%7Ed%2Ae"},
        {ascii("Ab1"), false, false, "%41%62%31"},
        {ascii("AZaz09-."), true, false, "AZaz09-."},
        {ascii("\n\xAB"), true, false, "%0A%AB"},
        {ascii("http://www.shop-1.example/"), true, false, "http%3A%2F%2Fwww.shop-1.example%2F"},
        {ascii("+&%="), true, false, "%2B%26%25%3D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(url_encode(c.input, c.keep_safe, c.to_utf8).bytes(), c.expected);
    }
    for (bool keep_safe : {false, true})
        for (bool to_utf8 : {false, true}) EXPECT_TRUE(url_encode(GbkText(), keep_safe, to_utf8).empty());
}

}  // namespace
}  // namespace trialdesk
