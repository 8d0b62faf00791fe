/*
 * Checks decode_char_refs on GBK bytes through one table of cases. The table fixes which
 * references decode: the four names in exact case, and decimal or hexadecimal numbers ending in a
 * semicolon. It also fixes that decoded output is not scanned again and that a code point without
 * a GBK form becomes one "?". Anything unknown, malformed, zero, a surrogate or beyond U+10FFFF is
 * copied unchanged.
 */
#include <gtest/gtest.h>

#include "text/char_refs.h"
#include "text/code_page.h"

namespace trialdesk {
namespace {

TEST(DecodeCharRefs, ReferencesStandForTheirCharactersAndAnythingElseStays) {
    // Worked case: "&amp;lt;" gives "&lt;" and stops, because the "&" just produced is not read
    // again as the start of a reference.
    const struct {
        // Printed by SCOPED_TRACE, so a failing case is named in the output.
        const char* intent;
        std::string text;      // GBK bytes
        std::string expected;  // GBK bytes
    } cases[] = {
        {"the four names an attribute escapes with", "A&amp;B &lt;b&gt; &quot;x&quot;", "A&B <b> \"x\""},
        {"decimal apostrophe", "it&#39;s", "it's"},
        {"leading zeros", "&#0039;&#x0027;", "''"},
        {"decimal Chinese", "&#20445;&#28201;", gbk(u8"保温").bytes()},
        {"hexadecimal either case", "&#x4FDD;&#X4fdd;&#x4fDd;", gbk(u8"保保保").bytes()},
        {"euro sign, 0x80 in code page 936", "&#8364;", "\x80"},
        {"a line break", "a&#10;b", "a\nb"},
        {"one pass only", "&amp;lt; &#38;amp;", "&lt; &amp;"},
        {"references side by side", "&&amp;&amp;&", "&&&&"},
        {"among Chinese", gbk(u8"保温杯&amp;茶杯").bytes(), gbk(u8"保温杯&茶杯").bytes()},
        {"no GBK form: Thai", "a&#3585;b", "a?b"},
        {"no GBK form: beyond the basic plane is one ?", "&#x1F600;", "?"},
        {"no GBK form: the last code point", "&#x10FFFF;", "?"},
        {"unknown names stay", "&nbsp;&apos;&copy;&AMP;&Amp;", "&nbsp;&apos;&copy;&AMP;&Amp;"},
        {"no semicolon", "&amp &lt &#39 &#x27 &", "&amp &lt &#39 &#x27 &"},
        {"no semicolon at the very end", "a&amp", "a&amp"},
        {"a longer name is no reference", "&ampx; &lte;", "&ampx; &lte;"},
        {"a blank inside", "& amp; &# 39; &#x 27;", "& amp; &# 39; &#x 27;"},
        {"no digits", "&#; &#x; &#X;", "&#; &#x; &#X;"},
        {"hex digits without the x", "&#4F;", "&#4F;"},
        {"zero", "&#0; &#x0; &#00000;", "&#0; &#x0; &#00000;"},
        {"surrogates", "&#xD800; &#57343; &#xDFFF;", "&#xD800; &#57343; &#xDFFF;"},
        {"beyond U+10FFFF", "&#x110000; &#1114112;", "&#x110000; &#1114112;"},
        {"digits enough to overflow 64 bits", "&#99999999999999999999999999;&#x10000000000000000027;",
         "&#99999999999999999999999999;&#x10000000000000000027;"},
        // 0x81 0x26 is one (invalid) pair: its "&" starts nothing.
        {"an & that is the second byte of a pair", "\x81&amp;", "\x81&amp;"},
        {"a lead byte at the very end", "&amp;\x81", "&\x81"},
        {"nothing to decode", gbk(u8"保温杯 1号").bytes(), gbk(u8"保温杯 1号").bytes()},
        {"empty", "", ""},
    };
    // Every case runs even after one fails, since EXPECT_EQ does not return.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // The comparison is of raw bytes, so each "?" replacement and each byte left alone must
        // match exactly.
        EXPECT_EQ(decode_char_refs(GbkText(c.text)).bytes(), c.expected);
    }
}

}  // namespace
}  // namespace trialdesk
