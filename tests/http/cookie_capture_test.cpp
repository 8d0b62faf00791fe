/*
 * Tests how cookies are taken from response header blocks, and how ResponseHeaderBlock builds such
 * a block from single lines. normalize_set_cookie rewrites every letter case of "set-cookie" to
 * "Set-Cookie" anywhere in the block, even inside other header names and values. capture_cookies
 * then joins the name=value part of each Set-Cookie line with "; ". It drops attributes, and drops
 * items that hold a bare CR, any other control byte or DEL. ResponseHeaderBlock keeps only the
 * last response's header section.
 */
#include <gtest/gtest.h>

#include "http/response_headers.h"
#include "support/gbk_print.h"

namespace trialdesk {
namespace {

// The cookie capture over header blocks as the request routine hands them
// over: Set-Cookie spelt in any case first rewritten, then read.
TEST(CookieCapture, Cases) {
    // block is the header text as handed over, and cookies is the expected captured text.
    const struct {
        const char* intent;
        const char* block;
        const char* cookies;
    } cases[] = {
        {"attributes dropped, any spelling", "HTTP/1.1 200 OK\r\nset-cookie: a=1; path=/\r\nSet-Cookie: b=2\r\n",
         "a=1; b=2"},
        {"no Set-Cookie", "HTTP/1.1 200 OK\r\nX-A: 1\r\n", ""},
        {"blank block", "", ""},
        {"one name twice keeps both, in order", "Set-Cookie: a=1\r\nSet-Cookie: a=2; path=/", "a=1; a=2"},
        {"blanks trimmed, inner ones kept", "Set-Cookie:   s=x y  ; path=/", "s=x y"},
        {"value ended by a bare semicolon", "Set-Cookie: a=1;", "a=1"},
        {"a lone empty item is no item", "Set-Cookie:", ""},
        {"two empty items leave their separator", "Set-Cookie:\r\nSet-Cookie: ;x", "; "},
        {"no colon right behind the name, with attributes", "Set-Cookie : a=1; path=/", ""},
        {"no colon right behind the name, without", "SET-COOKIE a=1", "Set-Cookie a=1"},
        {"deletion passes through to the merge", "Set-Cookie: a=deleted; expires=Thu, 01-Jan-1970", "a=deleted"},
        {"lines end at CR LF only, whatever bytes come before",
         "Set-Cookie: n=\xE4\xB8\xAD\r\nX-Evil: injected\r\nSet-Cookie: m=\xB0\r\nSet-Cookie: k=1", "n=\xE4\xB8\xAD; m=\xB0; k=1"},
        {"a bare CR in a value drops the item", "Set-Cookie: a=1\rX-Evil: x\r\nSet-Cookie: b=2", "b=2"},
        {"a bare CR before the attributes too", "Set-Cookie: a=1\rX-Evil: x; path=/", ""},
        {"any other control byte, or DEL, drops the item",
         "Set-Cookie: t=a\tb\r\nSet-Cookie: z=\x01\r\nSet-Cookie: d=\x7F; path=/\r\nSet-Cookie: ok=1", "ok=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // Normalisation runs before capture, so "set-cookie: a=1" is found just like "Set-Cookie:
        // b=2".
        EXPECT_EQ(capture_cookies(normalize_set_cookie(ascii(c.block))), ascii(c.cookies));
    }
}

TEST(CookieCapture, RewritesEverySpellingInTheBlock) {
    // The rewrite matches the bare letters, so it also changes a longer header name and a value
    // that contain them.
    EXPECT_EQ(normalize_set_cookie(ascii("SET-COOKIE: a=1\r\nX-set-cookie-note: set-Cookie")),
              ascii("Set-Cookie: a=1\r\nX-Set-Cookie-note: Set-Cookie"));
}

TEST(ResponseHeaderBlock, KeepsTheLastResponseOnly) {
    ResponseHeaderBlock block;
    // A redirect's head, its blank line, then a final head whose lines end in a bare LF: the block
    // keeps only the final head, with CR LF endings and without the blank line.
    for (const char* line : {"HTTP/1.1 302 Found\r\n", "Location: /x\r\n", "\r\n", "HTTP/1.1 200 OK\n",
                             "A: 1\n", "\r\n"}) {
        block.add_line(line);
    }
    EXPECT_EQ(block.text(), ascii("HTTP/1.1 200 OK\r\nA: 1\r\n"));
    EXPECT_TRUE(block.complete());
    // A new status line starts a fresh block, and without a closing blank line complete() reports
    // false.
    block.add_line("HTTP/1.1 200 OK\r\n");
    block.add_line("Set-Cookie: a=1\r\n");
    EXPECT_FALSE(block.complete()) << "a header section that never ended";
}

}  // namespace
}  // namespace trialdesk
