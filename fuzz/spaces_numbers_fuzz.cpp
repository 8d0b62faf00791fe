// text_to_int, remove_spaces and trim_spaces: blanks are the ASCII space
// and the full-width pair, counted only where a character starts; the
// leading integer of a text matches a plain reading of its digits.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "gbk_reference.h"
#include "text/text_ops.h"

using namespace trialdesk;
using namespace trialdesk::fuzzing;

namespace {

// Reference for remove_spaces. A blank is dropped only where match_starts marks a character start:
// one byte for the ASCII space, two for the full-width pair. Any other character is copied whole,
// two bytes when it starts with a high byte; substr keeps a lone high byte at the very end to one
// byte.
std::string without_blanks(std::string_view text) {
    const std::vector<bool> starts = match_starts(text);
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (starts[i] && is_blank_at(text, i)) {
            i += text[i] == ' ' ? 1 : 2;
            continue;
        }
        const std::size_t width = starts[i] && high(text[i]) ? 2 : 1;
        out.append(text.substr(i, width));
        i += width;
    }
    return out;
}

bool starts_blank(std::string_view text) { return !text.empty() && is_blank_at(text, 0); }

bool ends_blank(std::string_view text) {
    const std::size_t last = last_character(text);
    // The blank must also reach exactly to the end of the text, not just start the last character.
    return last != std::string_view::npos && is_blank_at(text, last) && last + (text[last] == ' ' ? 1 : 2) == text.size();
}

// Full-width characters read as ASCII, then white space, a sign and digits.
std::int64_t leading_integer(std::string_view text) {
    // First map each character to one ASCII byte. For example, the pair 0xA3 0xB1 becomes 0xB1 -
    // 0x80 = 0x31, that is '1'.
    std::string ascii;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A high byte with no byte after it takes the else branch and becomes '\x01'.
        if (c >= 0x80 && i + 1 < text.size()) {
            const unsigned char d = static_cast<unsigned char>(text[i + 1]);
            if (c == 0xA3 && d >= 0xA1 && d <= 0xFE) ascii.push_back(static_cast<char>(d - 0x80));
            else if (c == 0xA1 && d == 0xA1) ascii.push_back(' ');
            else ascii.push_back('\x01');  // any other character stops the number
            i += 2;
        } else {
            ascii.push_back(c >= 0x80 ? '\x01' : static_cast<char>(c));
            i += 1;
        }
    }
    std::size_t i = ascii.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos) return 0;
    bool negative = false;
    // Only one sign is read, so "+-5" stops at the second sign and gives 0.
    if (ascii[i] == '+' || ascii[i] == '-') negative = ascii[i++] == '-';
    std::int64_t value = 0;
    for (; i < ascii.size() && ascii[i] >= '0' && ascii[i] <= '9'; ++i) {
        value = value * 10 + (ascii[i] - '0');
        // Capping at INT_MAX + 1 keeps the int64 from overflowing. It also lets "-2147483648"
        // negate to exactly INT_MIN, while the clamp below turns the positive cap into INT_MAX.
        if (value > std::int64_t{INT_MAX} + 1) value = std::int64_t{INT_MAX} + 1;  // saturated below
    }
    value = negative ? -value : value;
    return std::clamp<std::int64_t>(value, INT_MIN, INT_MAX);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const GbkText text(std::string_view(reinterpret_cast<const char*>(data), size));

    const GbkText removed = remove_spaces(text);
    check(removed.bytes() == without_blanks(text.view()));

    const GbkText trimmed = trim_spaces(text);
    // Trimming only cuts from the ends, so the result must occur inside the text and give the same
    // remove_spaces result.
    check(text.view().find(trimmed.view()) != std::string_view::npos);
    check(!starts_blank(trimmed.view()));
    check(!ends_blank(trimmed.view()));
    check(remove_spaces(trimmed) == removed);

    check(text_to_int(text) == leading_integer(text.view()));
    return 0;
}
