#include "text/find_bytes.h"

#include <cstring>

namespace trialdesk {

// memmem (POSIX.1-2024, long in glibc) runs in linear time whatever the
// needle.
std::size_t find_bytes(std::string_view text, std::size_t from, std::string_view needle) {
    if (from > text.size()) return std::string_view::npos;
    const void* hit = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
    if (hit == nullptr) return std::string_view::npos;
    return static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

}  // namespace trialdesk
