#include "demo/pictures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace trialdesk::demo {

namespace {

constexpr int kWidth = 108;  // half the picture box, which stretches it
constexpr int kHeight = 51;

struct Rgb {
    std::uint8_t r, g, b;
};

// 0 white, 1 dark grey, then eight background colours.
constexpr std::array<Rgb, 16> kPalette = {{
    {255, 255, 255}, {40, 40, 40},    {214, 69, 65},   {230, 126, 34},  {241, 196, 15},  {39, 174, 96},
    {22, 160, 133},  {41, 128, 185},  {142, 68, 173},  {232, 67, 147},  {127, 140, 141}, {189, 195, 199},
    {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {0, 0, 0},
}};
constexpr std::uint8_t kWhite = 0;
constexpr std::uint8_t kDark = 1;
constexpr int kBackgrounds = 8;  // palette entries 2 to 9

// Digits 0 to 9 in a 3 x 5 grid, a row per three bits.
constexpr std::array<std::array<const char*, 5>, 10> kDigits = {{
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", "..#", "..#"}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
}};

// A picture as palette indices, row by row from the top.
using Canvas = std::vector<std::uint8_t>;

// The number in large digits on the background colour, framed; `shift`
// moves the digits, so that the frames of an animation differ.
Canvas draw(int number, std::uint8_t background, int shift) {
    Canvas canvas(static_cast<std::size_t>(kWidth * kHeight), background);
    auto put = [&](int x, int y, std::uint8_t colour) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) canvas[static_cast<std::size_t>(y * kWidth + x)] = colour;
    };
    for (int x = 0; x < kWidth; ++x) put(x, 0, kDark), put(x, kHeight - 1, kDark);
    for (int y = 0; y < kHeight; ++y) put(0, y, kDark), put(kWidth - 1, y, kDark);

    constexpr int kScale = 5;
    const std::string digits = std::to_string(number);
    const int text_width = static_cast<int>(digits.size()) * 4 * kScale - kScale;
    const int left = (kWidth - text_width) / 2 + shift;
    const int top = (kHeight - 5 * kScale) / 2;
    for (std::size_t d = 0; d < digits.size(); ++d) {
        const auto& glyph = kDigits[static_cast<std::size_t>(digits[d] - '0')];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) {
                if (glyph[static_cast<std::size_t>(row)][col] != '#') continue;
                for (int dy = 0; dy < kScale; ++dy)
                    for (int dx = 0; dx < kScale; ++dx)
                        put(left + (static_cast<int>(d) * 4 + col) * kScale + dx, top + row * kScale + dy, kWhite);
            }
    }
    return canvas;
}

void put_u16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put_u32(std::string& out, std::uint32_t value) {
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

// GIF image data with 4-bit pixels: every pixel goes out as its own code,
// and a clear code every twelve pixels keeps the decoder's table, and with
// it the code width, from growing. Larger than real compression, and valid.
void put_gif_pixels(std::string& out, const Canvas& canvas) {
    constexpr int kMinCodeSize = 4;
    constexpr unsigned kClear = 1u << kMinCodeSize;
    constexpr unsigned kEnd = kClear + 1;
    constexpr int kCodeWidth = kMinCodeSize + 1;
    constexpr int kRun = 12;

    std::string data;
    std::uint32_t bits = 0;
    int bit_count = 0;
    auto emit = [&](unsigned code) {
        bits |= code << bit_count;
        bit_count += kCodeWidth;
        while (bit_count >= 8) {
            data.push_back(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            bit_count -= 8;
        }
    };
    for (std::size_t i = 0; i < canvas.size(); ++i) {
        if (i % kRun == 0) emit(kClear);
        emit(canvas[i]);
    }
    emit(kEnd);
    if (bit_count > 0) data.push_back(static_cast<char>(bits & 0xFF));

    out.push_back(static_cast<char>(kMinCodeSize));
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<char>(length));
        out.append(data, at, length);
    }
    out.push_back('\0');
}

}  // namespace

std::string gif_picture(int number, int colour, bool animated) {
    const auto background = static_cast<std::uint8_t>(2 + colour % kBackgrounds);
    std::string out = "GIF89a";
    put_u16(out, kWidth);
    put_u16(out, kHeight);
    out.push_back(static_cast<char>(0xF3));  // a global table of 16 colours
    out.push_back('\0');
    out.push_back('\0');
    for (const Rgb& c : kPalette) out.append({static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)});
    if (animated) {
        out += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";  // loop for ever
        put_u16(out, 0);
        out.push_back('\0');
    }
    const int frames = animated ? 4 : 1;
    for (int frame = 0; frame < frames; ++frame) {
        if (animated) {
            out += "\x21\xF9\x04\x04";  // graphic control: keep the frame, 0.3 s
            put_u16(out, 30);
            out.push_back('\0');
            out.push_back('\0');
        }
        out.push_back(',');
        put_u16(out, 0);
        put_u16(out, 0);
        put_u16(out, kWidth);
        put_u16(out, kHeight);
        out.push_back('\0');
        const int shift = animated ? std::array{-6, 0, 6, 0}[static_cast<std::size_t>(frame)] : 0;
        put_gif_pixels(out, draw(number, background, shift));
    }
    out.push_back(';');
    return out;
}

std::string bmp_picture(int number, int colour) {
    const Canvas canvas = draw(number, static_cast<std::uint8_t>(2 + colour % kBackgrounds), 0);
    const int row_bytes = (kWidth * 3 + 3) / 4 * 4;
    const auto pixel_bytes = static_cast<std::uint32_t>(row_bytes * kHeight);
    std::string out = "BM";
    put_u32(out, 54 + pixel_bytes);
    put_u32(out, 0);
    put_u32(out, 54);
    put_u32(out, 40);  // BITMAPINFOHEADER
    put_u32(out, kWidth);
    put_u32(out, kHeight);  // positive: rows from the bottom up
    put_u16(out, 1);
    put_u16(out, 24);
    put_u32(out, 0);  // no compression
    put_u32(out, pixel_bytes);
    put_u32(out, 2835);
    put_u32(out, 2835);
    put_u32(out, 0);
    put_u32(out, 0);
    for (int y = kHeight - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < kWidth; ++x) {
            const Rgb& c = kPalette[canvas[static_cast<std::size_t>(y * kWidth + x)]];
            row.append({static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r)});
        }
        row.resize(static_cast<std::size_t>(row_bytes), '\0');
        out += row;
    }
    return out;
}

Picture trial_picture(const Trial& trial) {
    const int number = trial.id % 100'000 + 1;  // the number in the trial's title
    switch (trial.picture) {
    case PictureFormat::gif: return {gif_picture(number, trial.id, trial.animated), "image/gif"};
    case PictureFormat::bmp: return {bmp_picture(number, trial.id), "image/bmp"};
    case PictureFormat::jpeg: break;
    }
    return {std::string(embedded_jpeg(trial.id)), "image/jpeg"};
}

}  // namespace trialdesk::demo
