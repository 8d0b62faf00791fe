/*
 * Appends pieces up to the cap; once one overflows, later appends take nothing and return false
 * until clear resets the flag.
 */
#include "http/response_body.h"

#include <algorithm>

namespace trialdesk {

ResponseBody::ResponseBody(std::size_t cap) : cap_(cap) {}

bool ResponseBody::append(std::string_view bytes) {
    if (over_cap_) return false;
    const std::size_t room = cap_ - bytes_.size();
    const std::size_t taken = std::min(room, bytes.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
    // Cap 10 holding 8 with a 5-byte piece: 2 taken, flag set, false returned.
    over_cap_ = taken < bytes.size();
    return !over_cap_;
}

void ResponseBody::clear() {
    bytes_.clear();
    over_cap_ = false;
}

}  // namespace trialdesk
