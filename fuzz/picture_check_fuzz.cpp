// The picture bounds on any bytes: a JPEG's outline counts no scan whose
// marker bytes (0xFF 0xDA) are not in it, a cut-off JPEG never has more
// scans than the whole one nor another size, and the scan limit stays
// between its bounds and never rises as the picture grows.
#include <algorithm>

#include "gbk_reference.h"
#include "service/picture_check.h"

using namespace trialdesk;
using fuzzing::check;

namespace {

std::int64_t marker_pairs(const ByteBuffer& bytes, std::uint8_t marker) {
    std::int64_t count = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) count += bytes[i] == 0xFF && bytes[i + 1] == marker;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteBuffer bytes(data, data + size);
    const std::optional<JpegOutline> outline = jpeg_outline(bytes);
    check(outline.has_value() == (size >= 2 && data[0] == 0xFF && data[1] == 0xD8));
    if (!outline) {
        check(picture_within_bounds(bytes));
        return 0;
    }
    check(outline->scans <= marker_pairs(bytes, 0xDA));
    const std::int64_t limit = jpeg_scan_limit(outline->width, outline->height);
    check(limit >= 32 && limit <= 100);
    check(jpeg_scan_limit(outline->width + 1u, outline->height) <= limit);
    check(jpeg_scan_limit(outline->width, outline->height + 1u) <= limit);
    check(picture_within_bounds(bytes) == (outline->scans <= limit));

    // The same JPEG cut off where the last byte says.
    const std::size_t cut = std::max<std::size_t>(size * data[size - 1] / 256, 2);
    const std::optional<JpegOutline> part = jpeg_outline(ByteBuffer(data, data + cut));
    check(part.has_value());
    check(part->scans <= outline->scans);
    const bool same_size = part->width == outline->width && part->height == outline->height;
    check(same_size || (part->width == 0 && part->height == 0));
    return 0;
}
