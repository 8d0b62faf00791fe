#pragma once

#include <string_view>
#include <vector>

namespace trialdesk {

// The lines of a header block: the pieces between CR LF pairs, found as
// bytes. Header lines are protocol text, not GBK text: a byte of 0x80 or
// above right before a CR does not take the CR with it, as a scan that
// steps over two-byte characters would. As with split_text, two CR LF
// pairs in a row give an empty line, and a final CR LF no empty last line.
std::vector<std::string_view> header_lines(std::string_view block);

// Whether a header line is named `name`, as libcurl tells a line of its
// header list by name: the name in any letter case, right followed by ":"
// (or ";", its spelling of a line sent empty).
bool is_header_named(std::string_view line, std::string_view name);

}  // namespace trialdesk
