#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// JPEG byte streams built marker by marker, for the tests of the picture
// bounds: they need not decode to anything sensible, only to read to a
// decoder as the JPEG they claim to be.
namespace trialdesk::test_support {

// 0xFF, the marker, the length (2 bytes, counting itself) and the body.
inline std::string jpeg_segment(std::uint8_t marker, std::string_view body) {
    const std::size_t length = body.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                       static_cast<char>(length & 0xFF)} +
           std::string(body);
}

// Everything up to the first scan of a progressive JPEG of `width` x
// `height` pixels with three full-size components: SOI, a quantisation
// table, the frame header (SOF2) and one Huffman table for DC and one for AC
// coefficients, each of a single code.
inline std::string progressive_jpeg_header(std::uint16_t width, std::uint16_t height) {
    std::string out = "\xFF\xD8";
    out += jpeg_segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
    std::string frame{8, static_cast<char>(height >> 8), static_cast<char>(height & 0xFF),
                      static_cast<char>(width >> 8), static_cast<char>(width & 0xFF), 3};
    for (char component : {1, 2, 3}) frame += std::string{component, 0x11, 0};
    out += jpeg_segment(0xC2, frame);
    std::string tables;
    for (char table : {0x00, 0x10}) tables += std::string{table, 1} + std::string(15, '\0') + std::string(1, '\0');
    out += jpeg_segment(0xC4, tables);
    return out;
}

// One DC scan over the three components with two bytes of entropy-coded
// data: a whole pass over the picture for the decoder.
inline std::string dc_scan() {
    return jpeg_segment(0xDA, std::string{3, 1, 0, 2, 0, 3, 0, 0, 0, 0}) + std::string(2, '\0');
}

// A progressive JPEG of `scans` scans, closed with EOI.
inline std::string many_scan_jpeg(std::uint16_t width, std::uint16_t height, int scans) {
    std::string out = progressive_jpeg_header(width, height);
    for (int i = 0; i < scans; ++i) out += dc_scan();
    return out + "\xFF\xD9";
}

}  // namespace trialdesk::test_support
