/*
 * Tests the JPEG checks that bound how much work a picture can cause. jpeg_outline walks the
 * marker structure and gives the first frame's size and the number of scans. jpeg_scan_limit gives
 * the number of scans allowed for a size, and picture_within_bounds rejects a JPEG whose outline
 * has more scans than its limit. The inputs are built from a 640 x 480 progressive header, DC-only
 * scans and hand-written marker bytes, so each case shows one parsing rule.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "demo/pictures.h"
#include "service/picture_check.h"
#include "support/jpeg_bytes.h"

namespace trialdesk {
namespace {

using namespace std::string_literals;

using test_support::dc_scan;
using test_support::jpeg_segment;
using test_support::many_scan_jpeg;
using test_support::progressive_jpeg_header;

// Copies the characters one for one, embedded zero bytes included, since the std::string_view
// keeps its length.
ByteBuffer bytes_of(std::string_view text) { return ByteBuffer(text.begin(), text.end()); }

// Most cases start with this header, which is why they expect 640 x 480.
const std::string kHeader = progressive_jpeg_header(640, 480);
const std::string kEnd = "\xFF\xD9";

// Joins count copies of one scan, so the outline's scan count should equal count.
std::string scans(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += dc_scan();
    return out;
}

// jpeg_outline gives no value unless the bytes start with the start-of-image marker: a GIF, a
// marker further on, one byte and no bytes all fail. A JPEG with no frame header gives size 0 x 0,
// and only its scans are counted.
TEST(JpegOutline, MarkersReadAsADecoderReadsThem) {
    const std::string thumbnail = many_scan_jpeg(160, 120, 3);
    const struct {
        const char* intent;
        std::string bytes;
        std::optional<JpegOutline> expected;
    } cases[] = {
        {"three scans", kHeader + scans(3) + kEnd, JpegOutline{640, 480, 3}},
        {"no scan", kHeader + kEnd, JpegOutline{640, 480, 0}},
        {"the start-of-image marker alone", "\xFF\xD8", JpegOutline{}},
        {"a scan before any frame header", "\xFF\xD8" + scans(2) + kEnd, JpegOutline{0, 0, 2}},
        {"the first frame header is the frame", kHeader + progressive_jpeg_header(9, 9).substr(2) + scans(1),
         JpegOutline{640, 480, 1}},
        {"nothing after the end-of-image marker is read", kHeader + scans(2) + kEnd + scans(50), JpegOutline{640, 480, 2}},
        // Inside a segment: a thumbnail in an Exif segment, bytes of a comment.
        {"a JPEG inside a segment is skipped with it",
         kHeader + jpeg_segment(0xE1, "Exif\0\0"s + thumbnail) + scans(1) + kEnd, JpegOutline{640, 480, 1}},
        {"a scan marker inside a comment", kHeader + jpeg_segment(0xFE, "\xFF\xDA\xFF\xDA") + kEnd,
         JpegOutline{640, 480, 0}},
        // Entropy-coded data: 0xFF 0x00 is a data byte, a run of 0xFF is fill.
        {"stuffed bytes hide no marker", kHeader + scans(1) + "\xFF\x00\xDA\xFF\x00\xFF\x00\xDA"s + kEnd,
         JpegOutline{640, 480, 1}},
        {"fill before a marker", kHeader + scans(1) + "\xFF\xFF\xFF" + scans(1) + kEnd, JpegOutline{640, 480, 2}},
        {"restart markers are no scans", kHeader + scans(1) + "\x12\xFF\xD0\x34\xFF\xD7\x56" + scans(1) + kEnd,
         JpegOutline{640, 480, 2}},
        {"bytes between segments are skipped", kHeader + "garbage" + scans(1) + "more" + scans(1) + kEnd,
         JpegOutline{640, 480, 2}},
        // A decoder that meets a reserved marker inside a scan looks for
        // the next marker right behind it, as it does behind TEM.
        {"no length after a reserved marker", kHeader + scans(1) + "\xFF\x02" + scans(1) + "\xFF\x01" + scans(1) + kEnd,
         JpegOutline{640, 480, 3}},
        {"a length below 2 stands for no bytes", kHeader + "\xFF\xFE\x00\x01"s + scans(1) + "\xFF\xE0\x00\x00"s + scans(1),
         JpegOutline{640, 480, 2}},
        {"a frame header of length 0 last", "\xFF\xD8\xFF\xC2\x00\x00"s, JpegOutline{}},
        // Cut short: what arrived is read, no further.
        {"cut in the entropy-coded data", kHeader + scans(2) + "\x12\x34", JpegOutline{640, 480, 2}},
        {"cut inside a scan header: the scan counts", kHeader + scans(1) + "\xFF\xDA\x00"s, JpegOutline{640, 480, 2}},
        {"cut in a segment's length", kHeader + "\xFF\xFE\x00"s, JpegOutline{640, 480, 0}},
        {"a segment running past the end hides what is inside",
         kHeader + scans(1) + "\xFF\xFE\xFF\xFF" + scans(40), JpegOutline{640, 480, 1}},
        {"a frame header running past the end gives no size", "\xFF\xD8\xFF\xC2\x00\x11\x08\x01\xE0\x02\x80"s,
         JpegOutline{}},
        {"GIF", "GIF89a\x01\x00\x01\x00"s, std::nullopt},
        {"a start-of-image marker further on", "x\xFF\xD8" + scans(1), std::nullopt},
        {"one byte", "\xFF", std::nullopt},
        {"no bytes", "", std::nullopt},
    };
    // ASSERT_EQ ends the whole test on a mismatch, so a case is never read through an empty
    // optional.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        const std::optional<JpegOutline> outline = jpeg_outline(bytes_of(c.bytes));
        ASSERT_EQ(outline.has_value(), c.expected.has_value());
        if (!outline) continue;
        EXPECT_EQ(outline->width, c.expected->width);
        EXPECT_EQ(outline->height, c.expected->height);
        EXPECT_EQ(outline->scans, c.expected->scans);
    }
}

// The limit is 100 scans up to a megapixel (0 x 0 included), 48 at 1448 square, and 32 from 2048
// square up to 65535 square.
TEST(JpegScanLimit, FallsWithTheSizeBetween100And32) {
    const struct {
        std::uint32_t width, height;
        std::int64_t limit;
    } cases[] = {
        {0, 0, 100},       {1, 1, 100},        {1024, 1024, 100}, {1000, 1000, 100}, {1448, 1448, 48},
        {2048, 2048, 32},  {4096, 4096, 32},   {65535, 65535, 32},
        // A strip one pixel high costs what one 32 high does.
        {65535, 1, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(jpeg_scan_limit(c.width, c.height), c.limit);
    }
}

// Only JPEGs are held to a scan limit; GIF, BMP, plain text and empty input all pass. Scans inside
// a segment that runs past the end are not counted, so 200 of them still pass.
TEST(PictureWithinBounds, JpegsWithinTheirScanLimitAndEverythingElse) {
    // At 4096 x 4096 the limit is 32. Cutting the file after the first scan marker plus n scans
    // shows that a cut file is judged by the scans it holds: 32 pass, 40 fail.
    const std::string many = many_scan_jpeg(4096, 4096, 16'000);
    const struct {
        const char* intent;
        std::string bytes;
        bool within;
    } cases[] = {
        {"the demo's first JPEG", std::string(demo::embedded_jpeg(0)), true},
        {"its second", std::string(demo::embedded_jpeg(1)), true},
        {"its third", std::string(demo::embedded_jpeg(2)), true},
        {"16,000 scans of 4096 x 4096", many, false},
        {"cut after 40 of them", many.substr(0, many.find("\xFF\xDA") + 40 * dc_scan().size()), false},
        {"cut after 32 of them", many.substr(0, many.find("\xFF\xDA") + 32 * dc_scan().size()), true},
        {"4096 x 4096 at its limit", many_scan_jpeg(4096, 4096, 32), true},
        {"4096 x 4096 one past", many_scan_jpeg(4096, 4096, 33), false},
        {"a megapixel at its limit", many_scan_jpeg(1024, 1024, 100), true},
        {"a megapixel one past", many_scan_jpeg(1024, 1024, 101), false},
        {"a small picture one past", many_scan_jpeg(215, 101, 101), false},
        {"a segment running past the end", kHeader + "\xFF\xFE\xFF\xFF" + scans(200), true},
        {"a GIF", demo::gif_picture(7, 1, true), true},
        {"a BMP", demo::bmp_picture(7, 1), true},
        {"no picture", "no picture at all", true},
        {"no bytes", "", true},
    };
    // Each case runs alone, so a failure names its intent through SCOPED_TRACE.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(picture_within_bounds(bytes_of(c.bytes)), c.within);
    }
}

}  // namespace
}  // namespace trialdesk
