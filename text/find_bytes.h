#pragma once

#include <cstddef>
#include <string_view>

namespace trialdesk {

// 0-based offset of the first occurrence of `needle` (exact bytes, not
// empty) in `text` at or after `from`; npos when there is none or `from`
// lies past the end. The platform's own fastest search.
std::size_t find_bytes(std::string_view text, std::size_t from, std::string_view needle);

}  // namespace trialdesk
