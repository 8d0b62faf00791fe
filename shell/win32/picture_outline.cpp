#include "shell/win32/picture_outline.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "service/picture_check.h"

namespace trialdesk {

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";

// Little- and big-endian fields; 0 past the end, which a decoder refuses
// anyway.
class Reader {
public:
    explicit Reader(const ByteBuffer& bytes) : bytes_(bytes) {}
    std::size_t size() const { return bytes_.size(); }
    std::uint32_t byte(std::size_t at) const { return at < bytes_.size() ? bytes_[at] : 0u; }
    std::uint32_t le16(std::size_t at) const { return byte(at) | byte(at + 1) << 8; }
    std::uint32_t le32(std::size_t at) const { return le16(at) | le16(at + 2) << 16; }
    std::uint32_t be32(std::size_t at) const {
        return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    }
    // A signed 32-bit field's magnitude (BMP heights are negative for
    // pictures stored from the top down).
    std::uint32_t le32_magnitude(std::size_t at) const {
        const auto value = static_cast<std::int32_t>(le32(at));
        return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    }
    bool starts_with(std::size_t at, std::string_view text) const {
        if (at > bytes_.size() || bytes_.size() - at < text.size()) return false;
        return std::equal(text.begin(), text.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                          [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
    }

private:
    const ByteBuffer& bytes_;
};

void widen(PictureOutline& outline, std::uint32_t width, std::uint32_t height) {
    outline.width = std::max(outline.width, width);
    outline.height = std::max(outline.height, height);
}

// The IHDR chunk comes first: length, "IHDR", width, height.
void png_size(const Reader& in, std::size_t at, PictureOutline& outline) {
    widen(outline, in.be32(at + 16), in.be32(at + 20));
}

// Sub-blocks (a length byte, then that many bytes) up to an empty one;
// where the next block starts.
std::size_t skip_sub_blocks(const Reader& in, std::size_t at) {
    while (at < in.size() && in.byte(at) != 0) at += 1 + in.byte(at);
    return at + 1;
}

std::size_t colour_table_size(std::uint32_t packed) { return packed & 0x80 ? 3u << ((packed & 0x07) + 1) : 0; }

// The logical screen, then blocks up to the trailer: extensions skipped,
// each image descriptor's size taken and its image data skipped.
PictureOutline gif_outline(const Reader& in) {
    PictureOutline outline{.kind = PictureKind::gif, .frames = 0};
    widen(outline, in.le16(6), in.le16(8));
    std::size_t at = 13 + colour_table_size(in.byte(10));
    while (at < in.size()) {
        const std::uint32_t introducer = in.byte(at);
        if (introducer == 0x21) {
            at = skip_sub_blocks(in, at + 2);
        } else if (introducer == 0x2C) {
            ++outline.frames;
            widen(outline, in.le16(at + 5), in.le16(at + 7));
            at += 10 + colour_table_size(in.byte(at + 9));
            at = skip_sub_blocks(in, at + 1);  // after the LZW code size
        } else {
            break;  // the trailer, or bytes no decoder reads further
        }
    }
    return outline;
}

// BITMAPCOREHEADER (12 bytes) has 16-bit sizes; the later headers signed
// 32-bit ones.
PictureOutline bmp_outline(const Reader& in) {
    PictureOutline outline{.kind = PictureKind::bmp};
    if (in.le32(14) == 12) {
        widen(outline, in.le16(18), in.le16(20));
    } else {
        widen(outline, in.le32_magnitude(18), in.le32_magnitude(22));
    }
    return outline;
}

// The directory's entries (0 stands for 256), and what each image says of
// itself: an embedded PNG its IHDR, a DIB its header, whose height counts
// the colour and the mask rows.
PictureOutline ico_outline(const Reader& in) {
    PictureOutline outline{.kind = PictureKind::ico, .frames = in.le16(4)};
    for (std::size_t i = 0; i < outline.frames; ++i) {
        const std::size_t entry = 6 + 16 * i;
        if (entry + 16 > in.size()) break;
        widen(outline, in.byte(entry) == 0 ? 256 : in.byte(entry), in.byte(entry + 1) == 0 ? 256 : in.byte(entry + 1));
        const std::size_t image = in.le32(entry + 12);
        if (in.starts_with(image, kPngSignature)) {
            png_size(in, image, outline);
        } else if (image < in.size()) {
            widen(outline, in.le32_magnitude(image + 4), in.le32_magnitude(image + 8) / 2);
        }
    }
    return outline;
}

}  // namespace

std::optional<PictureOutline> picture_outline(const ByteBuffer& bytes) {
    const Reader in(bytes);
    if (in.starts_with(0, kPngSignature)) {
        PictureOutline outline{.kind = PictureKind::png};
        png_size(in, 0, outline);
        return outline;
    }
    if (in.starts_with(0, "GIF87a") || in.starts_with(0, "GIF89a")) return gif_outline(in);
    if (in.starts_with(0, "BM")) return bmp_outline(in);
    if (in.size() >= 6 && in.le16(0) == 0 && in.le16(2) == 1 && in.le16(4) > 0) return ico_outline(in);
    if (const std::optional<JpegOutline> jpeg = jpeg_outline(bytes)) {
        return PictureOutline{.kind = PictureKind::jpeg, .width = jpeg->width, .height = jpeg->height};
    }
    return std::nullopt;
}

}  // namespace trialdesk
