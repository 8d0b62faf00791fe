/*
 * Splits protocol text at a byte separator, with header lines as the CR LF case, and matches a
 * header line's name with ASCII letters compared without case.
 */
#include "http/protocol_text.h"

#include <algorithm>

namespace trialdesk {

std::vector<std::string_view> split_bytes(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    // An empty separator would match at every position and never advance, so the whole text
    // becomes one piece, or none when the text is empty.
    if (separator.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    while (!text.empty()) {
        const auto end = text.find(separator);
        if (end == std::string_view::npos) {
            pieces.push_back(text);
            break;
        }
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    return pieces;
}

std::vector<std::string_view> header_lines(std::string_view block) {
    return split_bytes(block, "\r\n");
}

bool is_header_named(std::string_view line, std::string_view name) {
    // The length check keeps line[name.size()] in range; a bare "Host" gives false.
    if (line.size() <= name.size() || (line[name.size()] != ':' && line[name.size()] != ';')) return false;
    return std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
}

}  // namespace trialdesk
