// Character references on any text, against a restatement written apart:
// at every character start an "&", the run of letters, digits and "#" up to
// a ";" looked at whole; numbers read by the standard library, the
// character encoded by ICU and converted as a page is. A text never grows.
#include <optional>
#include <string>
#include <vector>

#include <unicode/unistr.h>

#include "gbk_reference.h"
#include "text/char_refs.h"
#include "text/code_page.h"

using namespace trialdesk;
using fuzzing::check;

namespace {

// The GBK text that a numeric reference's digits stand for; nothing when
// they name no character.
std::optional<std::string> numeric(const std::string& digits, int base) {
    const std::size_t significant = digits.find_first_not_of('0');
    if (significant == std::string::npos) return std::nullopt;  // zero
    if (digits.size() - significant > (base == 10 ? 7u : 6u)) return std::nullopt;  // beyond 1114111 / 10FFFF
    const unsigned long value = std::stoul(digits.substr(significant), nullptr, base);
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    std::string utf8;
    icu::UnicodeString(static_cast<UChar32>(value)).toUTF8String(utf8);
    return utf8_to_gbk(utf8).bytes();
}

// What the reference that runs from "&" to the next ";" stands for, its
// whole body looked at once; nothing when it is no reference.
std::optional<std::string> stands_for(std::string_view body) {
    if (body == "amp") return "&";
    if (body == "lt") return "<";
    if (body == "gt") return ">";
    if (body == "quot") return "\"";
    if (!body.starts_with('#')) return std::nullopt;
    body.remove_prefix(1);
    const bool hex = body.starts_with('x') || body.starts_with('X');
    if (hex) body.remove_prefix(1);
    const std::string_view digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (body.empty() || body.find_first_not_of(digits) != std::string_view::npos) return std::nullopt;
    return numeric(std::string(body), hex ? 16 : 10);
}

std::string reference_decode(std::string_view text) {
    static constexpr std::string_view kBodyBytes =
        "#0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::vector<bool> starts = fuzzing::match_starts(text);
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (starts[i] && text[i] == '&') {
            const std::size_t end = text.find_first_not_of(kBodyBytes, i + 1);
            if (end != std::string_view::npos && text[end] == ';') {
                if (const std::optional<std::string> character = stands_for(text.substr(i + 1, end - i - 1))) {
                    out += *character;
                    i = end + 1;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const GbkText text(std::string_view(reinterpret_cast<const char*>(data), size));
    const GbkText decoded = decode_char_refs(text);
    check(decoded.size() <= text.size());
    check(decoded.bytes() == reference_decode(text.view()));
    return 0;
}
