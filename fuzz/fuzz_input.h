#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/gbk_text.h"

namespace trialdesk::fuzzing {

// Splits a fuzzer's input into the arguments of one call: single bytes for
// flags and small numbers, short length-prefixed texts, and the rest as the
// main text. Taking past the end gives zeros and empty texts.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t byte() {
        if (bytes_.empty()) return 0;
        const auto value = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return value;
    }
    bool flag() { return (byte() & 1) != 0; }

    // Up to `max` bytes, the count taken from the next byte.
    std::string_view piece(std::size_t max) {
        const std::size_t length = std::min<std::size_t>(byte() % (max + 1), bytes_.size());
        const std::string_view out = bytes_.substr(0, length);
        bytes_.remove_prefix(length);
        return out;
    }
    GbkText text(std::size_t max) { return GbkText(piece(max)); }

    std::string_view rest() {
        const std::string_view out = bytes_;
        bytes_ = {};
        return out;
    }

private:
    std::string_view bytes_;
};

}  // namespace trialdesk::fuzzing
