#include "demo/request_head.h"

#include <array>
#include <string_view>

namespace trialdesk::demo {

namespace {

// The longest request line and header line (with their CR LF) taken.
constexpr std::size_t kLineLimit = 8192;
// The longest form body whose fields are read.
constexpr std::size_t kFormLimit = 8192;

constexpr std::array<std::string_view, 10> kMethods = {"GET",     "HEAD",    "POST",  "PUT",   "DELETE",
                                                       "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"};
constexpr std::array<std::string_view, 5> kBodyMethods = {"POST", "PUT", "PATCH", "PRI", "DELETE"};

template <std::size_t N>
bool is_one_of(const std::string& text, const std::array<std::string_view, N>& names) {
    for (std::string_view name : names)
        if (text == name) return true;
    return false;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Calls `take` with every piece of `text` between separators, blanks and
// tabs at either end taken off, leaving out empty pieces.
template <class Take>
void split_pieces(std::string_view text, char separator, Take take) {
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find(separator, begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(begin, end - begin);
        while (!piece.empty() && is_blank(piece.front())) piece.remove_prefix(1);
        while (!piece.empty() && is_blank(piece.back())) piece.remove_suffix(1);
        if (!piece.empty()) take(piece);
        begin = end + 1;
    }
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The number that `count` hex digits at `at` spell; -1 unless all are there.
int hex_number(std::string_view text, std::size_t at, int count) {
    if (at + static_cast<std::size_t>(count) > text.size()) return -1;
    int number = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = hex_value(text[at + static_cast<std::size_t>(i)]);
        if (digit < 0) return -1;
        number = number * 16 + digit;
    }
    return number;
}

// UTF-8 of a code point below 0x10000; nothing for a surrogate.
void append_utf8(std::string& out, int code) {
    auto byte = [&out](int value) { out.push_back(static_cast<char>(value)); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | (code >> 6));
        byte(0x80 | (code & 0x3F));
    } else if (code < 0xD800 || code >= 0xE000) {
        byte(0xE0 | (code >> 12));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

// %XX as the byte it names, %uXXXX as the UTF-8 of that code point, and
// "+" as a blank when asked; a "%" without its digits stays.
std::string percent_decoded(std::string_view text, bool plus_as_blank) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] == 'u') {
                const int code = hex_number(text, i + 2, 4);
                if (code < 0) {
                    out.push_back('%');
                } else {
                    append_utf8(out, code);
                    i += 5;
                }
            } else {
                const int value = hex_number(text, i + 1, 2);
                if (value < 0) {
                    out.push_back('%');
                } else {
                    out.push_back(static_cast<char>(value));
                    i += 2;
                }
            }
        } else if (plus_as_blank && text[i] == '+') {
            out.push_back(' ');
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Fields split at "&"; in each, the name is its first piece between "="s and
// the value its last further one.
void add_fields(std::string_view text, HeaderLines& fields) {
    split_pieces(text, '&', [&fields](std::string_view field) {
        std::string_view name;
        std::string_view value;
        split_pieces(field, '=', [&](std::string_view piece) { (name.empty() ? name : value) = piece; });
        if (!name.empty()) fields.emplace_back(percent_decoded(name, true), percent_decoded(value, true));
    });
}

}  // namespace

int read_request_head(const RequestHead& head, Request& request) {
    const std::size_t request_line = head.method.size() + 1 + head.target.size() + 1 + 8 + 2;
    if (request_line > kLineLimit) return 414;
    if (!is_one_of(head.method, kMethods) || (head.version != 10 && head.version != 11)) return 400;

    request.method = head.method;
    request.target = head.target.substr(0, head.target.find('#'));
    int pieces = 0;
    split_pieces(request.target, '?', [&](std::string_view piece) {
        if (pieces == 0) request.path = percent_decoded(piece, false);
        if (pieces == 1) add_fields(piece, request.params);
        ++pieces;
    });
    if (pieces > 2) return 400;

    for (const auto& [name, value] : head.lines) {
        if (name.size() + 2 + value.size() + 2 > kLineLimit) return 400;
        if (!value.empty()) request.headers.emplace_back(name, percent_decoded(value, false));
    }
    return 0;
}

int read_form_body(Request& request) {
    if (!is_one_of(request.method, kBodyMethods)) return 0;
    if (!request.header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) return 0;
    if (request.body.size() > kFormLimit) return 413;
    add_fields(request.body, request.params);
    return 0;
}

}  // namespace trialdesk::demo
