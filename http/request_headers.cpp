#include "http/request_headers.h"

#include "http/protocol_text.h"
#include "http/http_request.h"
#include "text/extract.h"
#include "text/text_ops.h"

namespace trialdesk {

namespace {

const GbkText kLineBreak = ascii("\r\n");

bool holds(const GbkText& block, std::string_view marker) {
    return find_text(block, ascii(marker)) > 0;
}

void append_line(GbkText& block, const GbkText& line) {
    block += block.empty() ? line : kLineBreak + line;
}

// The agent goes out as a header line of its own: a value that runs over a
// line break (possible when it is taken from the rest of the block) would
// add lines the block does not hold in that place.
GbkText first_line(const GbkText& text) {
    const auto end = text.view().find_first_of("\r\n");
    return end == std::string_view::npos ? text : trim_spaces(GbkText(text.view().substr(0, end)));
}

bool is_agent_line(const GbkText& line) {
    const TextPos colon = find_text(line, ascii(":"));
    if (colon < 0) return false;
    const GbkText name = trim_spaces(mid_text(line, 1, colon - 1));
    return name.size() == 10 && find_text(name, ascii("User-Agent"), 1, true) == 1;
}

}  // namespace

GbkText request_agent(const GbkText& headers) {
    if (find_text(headers, ascii("User-Agent:"), 1, true) < 0) return default_agent();
    GbkText agent = trim_spaces(extract_between(headers, ascii("User-Agent:"), kLineBreak));
    if (agent.empty()) {
        const TextPos colon = find_text(headers, ascii(":"));
        if (colon > 0) agent = trim_spaces(GbkText(headers.view().substr(static_cast<std::size_t>(colon))));
    }
    return first_line(agent);
}

GbkText complete_header_block(const GbkText& headers, const GbkText& url) {
    GbkText block = headers;
    if (!holds(block, "Accept:")) append_line(block, ascii("Accept: */*"));
    if (!holds(block, "Referer:")) append_line(block, ascii("Referer: ") + url);
    if (!holds(block, "Accept-Language:")) append_line(block, ascii("Accept-Language: zh-cn"));
    if (!holds(block, "Content-Type:")) {
        append_line(block, ascii("Content-Type: application/x-www-form-urlencoded"));
    }
    return block;
}

std::vector<std::string> request_lines(const GbkText& agent, const GbkText& block) {
    std::vector<std::string> lines;
    lines.push_back("User-Agent: " + agent.bytes());
    for (const std::string_view piece : header_lines(block.view())) {
        if (!is_agent_line(GbkText(piece))) lines.emplace_back(piece);
    }
    return lines;
}

}  // namespace trialdesk
