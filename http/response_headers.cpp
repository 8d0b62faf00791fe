#include "http/response_headers.h"

#include <algorithm>

#include "http/header_lines.h"
#include "text/extract.h"
#include "text/text_ops.h"

namespace trialdesk {

namespace {

// A cookie item with one of these would carry it into the Cookie line of
// later requests: a bare CR (which a header line may hold) could start a
// line of its own there.
bool holds_control_byte(std::string_view item) {
    return std::any_of(item.begin(), item.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace

void ResponseHeaderBlock::add_line(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) {  // the blank line that ends a header section (or the trailers)
        complete_ = true;
        return;
    }
    if (line.starts_with("HTTP/")) {
        block_.clear();
        complete_ = false;
    } else if (complete_) {
        return;  // a trailer of a chunked body: no part of the header block
    }
    block_.append(line);
    block_.append("\r\n");
}

GbkText normalize_set_cookie(const GbkText& block) {
    return replace_text(block, ascii("Set-Cookie"), ascii("Set-Cookie"), false);
}

GbkText capture_cookies(const GbkText& block) {
    const GbkText marker = ascii("Set-Cookie");
    const GbkText marker_colon = ascii("Set-Cookie:");
    const GbkText semicolon = ascii(";");
    std::string items;
    for (const std::string_view raw_line : header_lines(block.view())) {
        const GbkText line(raw_line);
        if (find_text(line, marker) < 0) continue;
        const GbkText item = find_text(line, semicolon) < 0
                                 ? trim_spaces(replace_text(line, marker_colon, {}, false))
                                 : trim_spaces(extract_between(line, marker_colon, semicolon));
        if (holds_control_byte(item.view())) continue;
        items += item.bytes();
        items += "; ";
    }
    if (items.size() <= 2) return {};
    items.resize(items.size() - 2);
    return GbkText(std::move(items));
}

}  // namespace trialdesk
