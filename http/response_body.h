#pragma once

#include <cstddef>
#include <string_view>

#include "text/gbk_text.h"

namespace trialdesk {

// The body of a response as it arrives, piece by piece, kept up to a cap:
// the piece that would take it past the cap is cut there, and the body
// takes nothing more. The HTTP stack's body callback feeds it and ends the
// transfer as soon as append() says the cap was reached.
class ResponseBody {
public:
    explicit ResponseBody(std::size_t cap);

    // Appends the bytes, or as many as fit under the cap; false when some
    // did not fit, so that the transfer ends.
    bool append(std::string_view bytes);
    // Whether the body went past the cap.
    bool over_cap() const { return over_cap_; }

    ByteBuffer& bytes() { return bytes_; }
    void clear();

private:
    std::size_t cap_;
    ByteBuffer bytes_;
    bool over_cap_ = false;
};

}  // namespace trialdesk
