/*
 * Tests find_text, which returns the 1-based position of a needle in a GBK text, or -1 when it is
 * absent, and matches only where a character starts. The table cases cover how the start is
 * clamped, case folding that applies to ASCII letters only, and pairs whose second byte looks like
 * an ASCII character. A randomized test compares find_text against reference_find, a slow walk
 * that treats every byte of 0x80 or above as the start of a two-byte pair. A last test puts the
 * match after a long run of pairs.
 */
#include <algorithm>
#include <cctype>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "text/gbk_search.h"
#include "text/text_ops.h"

namespace trialdesk {
namespace {

// Wraps the bytes without any code page conversion, so a case can place pair bytes exactly.
GbkText raw(std::string_view bytes) { return GbkText(bytes); }

// Both start and expected are 1-based TextPos values, and an expected value of -1 means no match.
struct FindCase {
    const char* intent;
    GbkText text;
    GbkText sub;
    TextPos start;
    bool ignore_case;
    TextPos expected;
};

TEST(FindText, Cases) {
    const FindCase cases[] = {
        {"first occurrence", ascii("abcabc"), ascii("bc"), 1, false, 2},
        {"from a later start", ascii("abcabc"), ascii("bc"), 3, false, 5},
        {"start below 1 counts as 1", ascii("abc"), ascii("a"), -7, false, 1},
        {"start past the end finds nothing", ascii("abc"), ascii("c"), 4, false, -1},
        {"missing", ascii("abc"), ascii("x"), 1, false, -1},
        {"exact case by default", ascii("ABC"), ascii("b"), 1, false, -1},
        {"ignore case folds letters", ascii("xxABC"), ascii("abc"), 1, true, 3},
        {"ignore case keeps other bytes exact", ascii("a[b"), ascii("A{B"), 1, true, -1},
        {"never on the second byte of a pair", raw("\x81\x41"), ascii("A"), 1, false, -1},
        {"second byte of a pair, ignoring case", raw("\x81\x61"), ascii("A"), 1, true, -1},
        {"after a pair", raw("\x81\x41" "A"), ascii("A"), 1, false, 3},
        {"pair bytes never fold", raw("\x81\x41"), raw("\x81\x61"), 1, true, -1},
        {"pair found exactly when ignoring case", raw("x\x81\x41"), raw("\x81\x41"), 1, true, 2},
        {"odd run puts the candidate mid-pair", raw("\xB9\xB2\xD2\xB3"), raw("\xB2\xD2"), 1, false, -1},
        {"even run puts it on a boundary", raw("a\xB9\xB2\xD2\xB3"), raw("\xD2\xB3"), 1, false, 4},
        {"lone lead byte at the end ends the scan", raw("ab\xB9"), raw("\xB9"), 1, false, -1},
        {"start inside a pair skips to the next character", raw("\xB9\xB2\xB9\xB2"), raw("\xB9\xB2"), 2, false, 3},
        {"empty text", GbkText(), ascii("a"), 1, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(find_text(c.text, c.sub, c.start, c.ignore_case), c.expected);
    }
}

// Compares the needle with the text at byte offset pos. The caller keeps pos within the text, so
// the subtraction cannot wrap.
bool reference_equal(const std::string& text, std::size_t pos, const std::string& sub, bool fold) {
    if (text.size() - pos < sub.size()) return false;
    for (std::size_t j = 0; j < sub.size(); ++j) {
        const auto want = static_cast<unsigned char>(sub[j]);
        const auto have = static_cast<unsigned char>(text[pos + j]);
        // Needle bytes of 0x80 or above are compared two at a time and never folded. So "\x81\x61"
        // does not match "\x81\x41" even when fold is true.
        if (want >= 0x80) {  // a pair: both bytes as they are
            // The length is capped at what is left of the needle, so a needle ending in a lone
            // lead byte such as "A\x81" compares that byte alone.
            if (text.compare(pos + j, std::min<std::size_t>(2, sub.size() - j), sub, j, 2) != 0) return false;
            ++j;
        } else if (fold ? std::tolower(want) != std::tolower(have) : want != have) {
            return false;
        }
    }
    return true;
}

// Reference: walk the text character by character from its start and
// compare at each boundary, folding letters of one-byte needle characters.
TextPos reference_find(const std::string& text, const std::string& sub, std::size_t from, bool fold) {
    // Advances by whole characters, so every position it tests is a character boundary.
    for (std::size_t pos = 0; pos < text.size();) {
        // A lead byte in the last position has no second byte, and no match may start there.
        const bool lone_lead = static_cast<unsigned char>(text[pos]) >= 0x80 && pos + 1 == text.size();
        // Boundaries before from are walked but not tested, so a start inside a pair moves on to
        // the next character.
        if (!lone_lead && pos >= from && reference_equal(text, pos, sub, fold))
            return static_cast<TextPos>(pos) + 1;
        // Stepping 2 from a trailing lead byte overshoots the end by one, which still ends the
        // loop.
        pos += static_cast<unsigned char>(text[pos]) >= 0x80 ? 2 : 1;
    }
    return -1;
}

// Random texts over a small alphabet of letters, tags and GBK pairs whose
// second bytes are letters, so that candidates land off boundaries often.
TEST(FindText, AgreesWithCharacterWalkOnRandomTexts) {
    // The lone "\x81" and "\xD2" join with the first byte of whatever piece follows, which shifts
    // every later boundary.
    const std::string pieces[] = {"a", "A", "d", "D", "<", ">", " ", "\x81\x41", "\x81\x61",
                                  "\xB9\xB2", "\xD2\xB3", "\xA1\xA1", "\x81", "\xD2"};
    const std::string needles[] = {"a", "dA", "<dd>", "\x41", "\xB2\xD2", "\x81\x41", "A\x81", "\xD2\xB3<"};
    // A fixed seed makes a failing round reproducible from the traced round number.
    std::mt19937 rng(12345);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = static_cast<int>(rng() % 60);
        for (int i = 0; i < length; ++i) text += pieces[rng() % std::size(pieces)];
        for (const auto& needle : needles) {
            for (bool fold : {false, true}) {
                // from runs from 0 to text.size(). Only from == text.size(), which includes every
                // empty text, expects -1.
                const std::size_t from = rng() % (text.size() + 1);
                SCOPED_TRACE(::testing::Message() << "round " << round << " fold " << fold);
                // from is 0-based for the reference and converted to the 1-based start that
                // find_text takes.
                EXPECT_EQ(find_text(GbkText(text), GbkText(needle), static_cast<TextPos>(from) + 1, fold),
                          from < text.size() ? reference_find(text, needle, from, fold) : -1);
            }
        }
    }
}

TEST(FindText, LongChineseRunBeforeTheMatch) {
    // A match far behind a long run of two-byte characters, found by the
    // wide scan that tests sixteen positions at once.
    std::string text;
    // 5000 pairs make 10000 bytes, so the tag starts at 1-based position 10001.
    for (int i = 0; i < 5000; ++i) text += "\xB9\xB2";
    text += "<DD class=\"item\">";
    EXPECT_EQ(find_text(GbkText(text), ascii("<dd class=\"ITEM\">"), 1, true), 10001);
    // "\xB2\xB9" occurs in the bytes only across pair boundaries, and the trailing "\xB9" is a
    // lone lead byte, so nothing is found.
    EXPECT_EQ(find_text(GbkText(text + "\xB9"), raw("\xB2\xB9"), 1, false), -1);
}

}  // namespace
}  // namespace trialdesk
