#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/gbk_text.h"

namespace trialdesk {

// Builds the raw header block of the final response from the lines that
// libcurl's header callback hands over: the status line and header lines,
// each ended by CR LF. Every status line starts the block afresh, so
// "100 Continue" and a proxy's CONNECT answer leave nothing behind; the
// trailers of a chunked body, which come through the same callback after
// the body, are left out. Whatever its size, the block is kept whole.
class ResponseHeaderBlock {
public:
    void add_line(std::string_view line);
    GbkText text() const { return GbkText(block_); }
    // Whether the blank line that ends the last response's header section
    // has arrived: a connection closed before it leaves a block cut short.
    bool complete() const { return complete_; }

private:
    std::string block_;
    bool complete_ = false;
};

// Every "Set-Cookie", in any letter case, spelt "Set-Cookie".
GbkText normalize_set_cookie(const GbkText& block);

// The name=value items of the block's Set-Cookie lines, joined by "; ", in
// the order of the lines; their attributes are dropped. The lines end at
// each CR LF, found as bytes; an item holding a control byte (below 0x20,
// or 0x7F) is dropped, so no response can put a line break into the jar.
GbkText capture_cookies(const GbkText& block);

}  // namespace trialdesk
