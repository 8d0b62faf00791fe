#pragma once

#include <string_view>
#include <vector>

namespace trialdesk {

// Header blocks and cookie texts are protocol text, not GBK text: what
// separates their pieces is found as bytes, so a byte of 0x80 or above in
// front of a separator does not take it along as the second byte of a
// two-byte character, as a scan that steps over such characters would.

// The pieces of `text` between occurrences of `separator`, found as bytes,
// cut as split_text cuts: two separators in a row give an empty piece, a
// leading one an empty first piece, a trailing one no empty last piece.
std::vector<std::string_view> split_bytes(std::string_view text, std::string_view separator);

// The lines of a header block: the pieces between CR LF pairs.
std::vector<std::string_view> header_lines(std::string_view block);

// Whether a header line is named `name`, as libcurl tells a line of its
// header list by name: the name in any letter case, right followed by ":"
// (or ";", its spelling of a line sent empty).
bool is_header_named(std::string_view line, std::string_view name);

}  // namespace trialdesk
