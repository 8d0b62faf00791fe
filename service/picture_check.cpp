#include "service/picture_check.h"

#include <algorithm>

namespace trialdesk {

namespace {

// A progressive JPEG is decoded scan by scan, each scan a pass over every
// block of the components it names, even when it holds no data at all: a
// few hundred kilobytes of empty scans keep the decoder busy for half a
// minute on a picture within the box's size bound. Measured with Qt's
// decoder on 4096 x 4096 pixels: 0.12 s with 10 scans, 0.2 s with 32, 0.4 s
// with 100, 13 s with 4,000. The standard progressive scripts write 10
// scans for a colour picture, 6 for a grey one, 18 for CMYK; baseline
// pictures have one scan, or one for each component. The limit leaves
// room for any of them and falls with the picture's size, so that scans
// times pixels stays within 100 scans of a megapixel (30 ms), down to 32
// scans, which a picture of the largest size the box takes may still have.
constexpr std::int64_t kMostScans = 100;
constexpr std::int64_t kFewestScans = 32;
constexpr std::int64_t kScanPixels = kMostScans * 1024 * 1024;

constexpr std::uint8_t kMarkerStart = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;

// Frame headers: SOF0 to SOF15 but for DHT (0xC4), JPG (0xC8) and DAC (0xCC).
bool is_frame_header(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that a length follows: every one from 0xC0 on but SOI, EOI and
// the restart markers. Of the others, TEM (0x01) has no length, and the
// reserved 0x02 to 0xBF are skipped by a decoder that meets one inside a
// scan, and it goes on looking for the next marker right behind it.
bool has_length(std::uint8_t marker) {
    const bool restart = marker >= 0xD0 && marker <= 0xD7;
    return marker >= 0xC0 && marker != kStartOfImage && marker != kEndOfImage && !restart;
}

struct Segment {
    std::size_t begin;  // the first byte after the length
    std::size_t size;   // bytes after the length
};

class MarkerWalk {
public:
    explicit MarkerWalk(const ByteBuffer& bytes) : bytes_(bytes) {}

    // The next marker as a decoder finds it: anything but 0xFF is skipped,
    // a run of 0xFF is fill, and 0xFF 0x00 is a stuffed data byte. Nothing
    // at the end of the bytes.
    std::optional<std::uint8_t> next_marker() {
        while (at_ < bytes_.size()) {
            if (bytes_[at_++] != kMarkerStart) continue;
            while (at_ < bytes_.size() && bytes_[at_] == kMarkerStart) ++at_;
            if (at_ >= bytes_.size()) break;
            const std::uint8_t marker = bytes_[at_++];
            if (marker != 0x00) return marker;
        }
        return std::nullopt;
    }

    // The segment behind a marker with a length: its bytes after the
    // length; nothing when it runs past the end. A length below 2 stands
    // for no bytes, and the walk goes on right after it, as a decoder does.
    std::optional<Segment> segment() {
        if (bytes_.size() - at_ < 2) return std::nullopt;
        const std::size_t length = (std::size_t{bytes_[at_]} << 8) | bytes_[at_ + 1];
        const std::size_t begin = at_ + 2;
        if (length < 2) {
            at_ = begin;
            return Segment{begin, 0};
        }
        if (bytes_.size() - at_ < length) return std::nullopt;
        at_ += length;
        return Segment{begin, length - 2};
    }

    std::uint32_t number_at(std::size_t position) const {
        return (std::uint32_t{bytes_[position]} << 8) | bytes_[position + 1];
    }

private:
    const ByteBuffer& bytes_;
    std::size_t at_ = 2;  // past the start-of-image marker
};

}  // namespace

// The walk meets every start-of-scan marker that a decoder meets: both read
// the bytes by the same rules, and where they could part (a marker the
// decoder refuses: a second start of image or frame header, a reserved
// marker outside a scan, a segment whose length does not fit its content)
// the decoder stops while the walk goes on counting.
std::optional<JpegOutline> jpeg_outline(const ByteBuffer& bytes) {
    if (bytes.size() < 2 || bytes[0] != kMarkerStart || bytes[1] != kStartOfImage) return std::nullopt;
    JpegOutline outline;
    bool framed = false;
    MarkerWalk walk(bytes);
    while (const std::optional<std::uint8_t> marker = walk.next_marker()) {
        if (*marker == kEndOfImage) break;
        // Counted at its marker: a decoder may start the scan even when
        // the rest of its header is cut off.
        if (*marker == kStartOfScan) ++outline.scans;
        if (!has_length(*marker)) continue;
        const auto segment = walk.segment();
        if (!segment) break;
        // The first frame header is the frame: a decoder refuses a second.
        // Precision (1 byte), then height and width (2 bytes each).
        if (is_frame_header(*marker) && !framed) {
            framed = true;
            if (segment->size < 5) continue;
            outline.height = walk.number_at(segment->begin + 1);
            outline.width = walk.number_at(segment->begin + 3);
        }
    }
    return outline;
}

std::int64_t jpeg_scan_limit(std::uint32_t width, std::uint32_t height) {
    // A decoder works in whole units of up to 32 x 32 pixels (8 x 8 blocks
    // at the largest sampling factor, 4), so a picture one pixel high costs
    // what one 32 pixels high does.
    const auto padded = [](std::uint32_t side) { return (std::int64_t{side} + 31) / 32 * 32; };
    const std::int64_t pixels = padded(width) * padded(height);
    if (pixels == 0) return kMostScans;
    return std::clamp(kScanPixels / pixels, kFewestScans, kMostScans);
}

bool picture_within_bounds(const ByteBuffer& picture) {
    const std::optional<JpegOutline> outline = jpeg_outline(picture);
    return !outline || outline->scans <= jpeg_scan_limit(outline->width, outline->height);
}

}  // namespace trialdesk
