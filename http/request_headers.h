#pragma once

#include <string>
#include <vector>

#include "text/gbk_text.h"

namespace trialdesk {

// The agent a request names: the caller's User-Agent line when the block
// holds one, otherwise the default agent. Never more than one line.
GbkText request_agent(const GbkText& headers);

// The caller's header block with the default lines it lacks appended:
// Accept, Referer (the URL as passed), Accept-Language and Content-Type.
// The tests are case-sensitive, so "accept: x" still gets "Accept: */*".
GbkText complete_header_block(const GbkText& headers, const GbkText& url);

// The header lines of the request: the agent's User-Agent line first, then
// the block's lines (split at CR LF as bytes) in order without its own
// User-Agent lines, which request_agent has read already. The HTTP library
// puts them behind the request line and Host (a Host line among them takes
// the place of its own).
std::vector<std::string> request_lines(const GbkText& agent, const GbkText& block);

}  // namespace trialdesk
