#include "text/find_bytes.h"

namespace trialdesk {

// Windows' C library has no memmem: the standard library's search, which
// looks for the needle's first byte with memchr and compares from there.
std::size_t find_bytes(std::string_view text, std::size_t from, std::string_view needle) {
    if (from > text.size()) return std::string_view::npos;
    return text.find(needle, from);
}

}  // namespace trialdesk
