// The cookie capture from two raw header blocks, merged into a jar one after
// the other, as two answers would be: the jar never holds a control byte (so
// never CR or LF), an item twice, an item ending in "=deleted" or a blank,
// and merging nothing more into it changes nothing.
#include <set>
#include <string>

#include "fuzz_input.h"
#include "gbk_reference.h"
#include "http/cookie_jar.h"
#include "http/protocol_text.h"
#include "http/response_headers.h"
#include "text/text_ops.h"

using namespace trialdesk;
using fuzzing::check;

namespace {

void check_jar(const GbkText& jar) {
    for (char c : jar.view()) check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    std::set<std::string> seen;
    // Items are cut as bytes: a value may end in a lone byte of 0x80 or
    // above (UTF-8), which must not take the separator behind it along.
    for (const std::string_view piece : split_bytes(jar.view(), "; ")) {
        const GbkText item(piece);
        check(seen.insert(item.bytes()).second);
        check(!piece.ends_with("=deleted"));
        check(remove_spaces(item) == item);
    }
    // The jar's normal form: merging nothing into it once may still drop a
    // second item of one name (an answer may name a cookie twice); a second
    // time changes nothing.
    GbkText once = jar;
    merge_cookies(once, GbkText());
    GbkText twice = once;
    check(merge_cookies(twice, GbkText()) == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzInput input(data, size);
    const std::string_view first = input.piece(255);
    const std::string_view second = input.rest();

    GbkText jar;
    for (std::string_view block : {first, second}) {
        const GbkText fresh = capture_cookies(normalize_set_cookie(GbkText(block)));
        for (char c : fresh.view()) check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        merge_cookies(jar, fresh);
        check_jar(jar);
    }
    return 0;
}
