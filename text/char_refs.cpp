#include "text/char_refs.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "text/code_page.h"

namespace trialdesk {

namespace {

struct NamedReference {
    std::string_view name;  // without "&" and ";"
    char character;
};

constexpr std::array<NamedReference, 4> kNamed = {{
    {"amp", '&'},
    {"lt", '<'},
    {"gt", '>'},
    {"quot", '"'},
}};

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool is_surrogate(char32_t code_point) {
    return code_point >= 0xD800 && code_point <= 0xDFFF;
}

// The value of a digit in base 10 or 16; -1 for any other byte.
int digit_value(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string utf8_of(char32_t code_point) {
    std::string out;
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
    return out;
}

struct Reference {
    std::size_t length;  // from "&" up to and with ";"
    std::string gbk;     // what it stands for
};

// "&#" digits ";" or "&#x" hex digits ";" at the start of `text`.
std::optional<Reference> numeric_reference(std::string_view text) {
    std::size_t at = 2;  // past "&#"
    int base = 10;
    if (at < text.size() && (text[at] == 'x' || text[at] == 'X')) {
        base = 16;
        ++at;
    }
    const std::size_t first_digit = at;
    char32_t value = 0;
    for (; at < text.size(); ++at) {
        const int digit = digit_value(text[at], base);
        if (digit < 0) break;
        // Past the last code point it names no character whatever follows;
        // it stops growing there, so a long run of digits cannot overflow.
        if (value <= kLastCodePoint) value = value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
    }
    if (at == first_digit || at >= text.size() || text[at] != ';') return std::nullopt;
    if (value == 0 || is_surrogate(value) || value > kLastCodePoint) return std::nullopt;
    // The page's own conversion: a character that GBK cannot hold is "?".
    return Reference{at + 1, utf8_to_gbk(utf8_of(value)).bytes()};
}

// The reference that starts at the "&" in front of `text`, if one does.
std::optional<Reference> reference_at(std::string_view text) {
    if (text.starts_with("&#")) return numeric_reference(text);
    for (const NamedReference& named : kNamed) {
        const std::string_view rest = text.substr(1);
        if (rest.starts_with(named.name) && rest.substr(named.name.size()).starts_with(';'))
            return Reference{named.name.size() + 2, std::string(1, named.character)};
    }
    return std::nullopt;
}

}  // namespace

GbkText decode_char_refs(const GbkText& text) {
    const std::string_view bytes = text.view();
    if (bytes.find('&') == std::string_view::npos) return text;
    std::string out;
    out.reserve(bytes.size());  // no character is longer than its reference
    std::size_t at = 0;
    while (at < bytes.size()) {
        // A two-byte character is copied whole: an "&" that is its second
        // byte starts nothing.
        if (static_cast<unsigned char>(bytes[at]) >= 0x80) {
            const std::string_view pair = bytes.substr(at, 2);
            out += pair;
            at += pair.size();
            continue;
        }
        if (bytes[at] == '&') {
            if (const std::optional<Reference> reference = reference_at(bytes.substr(at))) {
                out += reference->gbk;
                at += reference->length;
                continue;
            }
        }
        out.push_back(bytes[at]);
        ++at;
    }
    return GbkText(std::move(out));
}

}  // namespace trialdesk
