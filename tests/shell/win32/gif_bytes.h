#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// GIF files built block by block, for the picture tests: frames of one
// colour each, at a place of their own on the screen, with a delay and a
// disposal method.
namespace trialdesk::test_support {

struct GifFrameSpec {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    std::uint8_t colour = 0;  // index into the palette
    int delay_centiseconds = 10;
    int disposal = 1;  // 1 keep, 2 clear to the background, 3 restore the previous
    std::optional<std::uint8_t> transparent;
};

// Palette entries 0 to 15 (RGB); unused ones are black.
inline std::vector<std::uint32_t> gif_palette() {
    return {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFFFF, 0x000000, 0xFFFF00};
}

inline void put_u16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Image data of 4-bit codes: every pixel its own code, a clear code every
// twelve so that the code width stays at 5 bits.
inline void put_gif_pixels(std::string& out, std::size_t count, std::uint8_t colour) {
    constexpr unsigned kClear = 16, kEnd = 17;
    std::string data;
    std::uint32_t bits = 0;
    int bit_count = 0;
    auto emit = [&](unsigned code) {
        bits |= code << bit_count;
        bit_count += 5;
        while (bit_count >= 8) {
            data.push_back(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            bit_count -= 8;
        }
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 12 == 0) emit(kClear);
        emit(colour);
    }
    emit(kEnd);
    if (bit_count > 0) data.push_back(static_cast<char>(bits & 0xFF));
    out.push_back(4);
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<char>(length));
        out.append(data, at, length);
    }
    out.push_back('\0');
}

inline std::string gif_bytes(int screen_width, int screen_height, const std::vector<GifFrameSpec>& frames) {
    std::string out = "GIF89a";
    put_u16(out, static_cast<unsigned>(screen_width));
    put_u16(out, static_cast<unsigned>(screen_height));
    out.push_back(static_cast<char>(0xF3));  // a global table of 16 colours
    out.push_back('\0');
    out.push_back('\0');
    std::vector<std::uint32_t> palette = gif_palette();
    palette.resize(16, 0);
    for (std::uint32_t c : palette) {
        out.append({static_cast<char>(c >> 16), static_cast<char>(c >> 8 & 0xFF), static_cast<char>(c & 0xFF)});
    }
    if (frames.size() > 1) {
        out += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";  // loop for ever
        put_u16(out, 0);
        out.push_back('\0');
    }
    for (const GifFrameSpec& frame : frames) {
        out += "\x21\xF9\x04";
        out.push_back(static_cast<char>(frame.disposal << 2 | (frame.transparent ? 1 : 0)));
        put_u16(out, static_cast<unsigned>(frame.delay_centiseconds));
        out.push_back(static_cast<char>(frame.transparent.value_or(0)));
        out.push_back('\0');
        out.push_back(',');
        put_u16(out, static_cast<unsigned>(frame.left));
        put_u16(out, static_cast<unsigned>(frame.top));
        put_u16(out, static_cast<unsigned>(frame.width));
        put_u16(out, static_cast<unsigned>(frame.height));
        out.push_back('\0');
        put_gif_pixels(out, static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height), frame.colour);
    }
    out.push_back(';');
    return out;
}

}  // namespace trialdesk::test_support
