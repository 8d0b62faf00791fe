/*
 * Cuts a header block into its CR LF lines as plain bytes, and tells whether a line carries a
 * given header name, comparing ASCII letters without regard to case.
 */
#include "http/header_lines.h"

#include <algorithm>

namespace trialdesk {

std::vector<std::string_view> header_lines(std::string_view block) {
    constexpr std::string_view kLineEnd = "\r\n";
    std::vector<std::string_view> lines;
    while (!block.empty()) {
        const auto end = block.find(kLineEnd);
        if (end == std::string_view::npos) {
            lines.push_back(block);
            break;
        }
        lines.push_back(block.substr(0, end));
        // Both bytes of the pair are skipped; "A\r\nB\r\n" gives A, then B, and the loop ends on
        // the empty rest.
        block.remove_prefix(end + kLineEnd.size());
    }
    return lines;
}

bool is_header_named(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || (line[name.size()] != ':' && line[name.size()] != ';')) return false;
    return std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
}

}  // namespace trialdesk
