#include "http/response_headers.h"

#include "text/extract.h"
#include "text/text_ops.h"

namespace trialdesk {

void ResponseHeaderBlock::add_line(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) {  // the blank line that ends a header section
        complete_ = true;
        return;
    }
    if (line.starts_with("HTTP/")) {
        block_.clear();
        complete_ = false;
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
    for (const GbkText& line : split_text(block, ascii("\r\n"))) {
        if (find_text(line, marker) < 0) continue;
        const GbkText item = find_text(line, semicolon) < 0
                                 ? trim_spaces(replace_text(line, marker_colon, {}, false))
                                 : trim_spaces(extract_between(line, marker_colon, semicolon));
        items += item.bytes();
        items += "; ";
    }
    if (items.size() <= 2) return {};
    items.resize(items.size() - 2);
    return GbkText(std::move(items));
}

}  // namespace trialdesk
