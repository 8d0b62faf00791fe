#pragma once

#include <cstdint>
#include <optional>

#include "text/gbk_text.h"

namespace trialdesk {

// What a JPEG's markers tell before it is decoded, read as a JPEG decoder
// reads them: from the start-of-image marker, segment by segment with their
// lengths, entropy-coded data skipped to the next marker, up to the
// end-of-image marker or the end of the bytes.
struct JpegOutline {
    // Of the first frame header; 0 x 0 when there is none.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Start-of-scan markers: every one of them makes the decoder pass over
    // the whole picture once more.
    std::int64_t scans = 0;
};

// Nothing for bytes that are no JPEG (they do not start with the
// start-of-image marker).
std::optional<JpegOutline> jpeg_outline(const ByteBuffer& bytes);

// The most scans a JPEG of this size may have: 100 up to a megapixel
// (1024 x 1024), then fewer as the picture grows, never below 32.
std::int64_t jpeg_scan_limit(std::uint32_t width, std::uint32_t height);

// Whether a picture may go to the picture box: a JPEG within its scan
// limit, or bytes that are no JPEG (the box bounds their size itself).
// Reads the bytes only; any window uses it before it decodes a picture.
bool picture_within_bounds(const ByteBuffer& picture);

}  // namespace trialdesk
