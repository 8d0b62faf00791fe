/*
 * Decodes picture bytes with Windows Imaging Component into opaque frames of a requested size.
 * decode_picture first bounds the picture from its raw bytes, then opens a WIC decoder on a memory
 * stream. It passes a Decoding, which borrows the factory and the decoder for the call, to
 * decode_gif for GIF containers and to decode_still for all other containers. Both paths check
 * their memory need against kMaxPictureBytes through Decoding::fits before allocating, and both
 * scale their results with scaled_pixels. decode_still flattens premultiplied pixels over the
 * background, while decode_gif composes each frame on a GifCanvas and takes its delay from the
 * frame's metadata.
 */
#include "shell/win32/picture_decoder.h"

#include <objbase.h>
#include <propidl.h>
#include <wincodec.h>

#include <limits>

#include "service/picture_check.h"
#include "shell/win32/com_ptr.h"
#include "shell/win32/gif_canvas.h"
#include "shell/win32/picture_outline.h"

namespace trialdesk {

namespace {

// Browsers show a GIF frame of no delay, or of 10 ms, for 100 ms: such
// animations were made for them.
constexpr std::chrono::milliseconds kDelayOfTheFastest{100};
// A delay of this many centiseconds or fewer is replaced by kDelayOfTheFastest instead of being
// used as given.
constexpr std::uint32_t kFastestDelayCentiseconds = 1;

class PropVariant {
public:
    // PropVariantClear in the destructor frees whatever GetMetadataByName stored, on every return
    // path of metadata_number.
    PropVariant() { PropVariantInit(&value); }
    ~PropVariant() { PropVariantClear(&value); }
    PropVariant(const PropVariant&) = delete;
    PropVariant& operator=(const PropVariant&) = delete;
    PROPVARIANT value;
};

std::optional<std::uint32_t> metadata_number(IWICMetadataQueryReader* reader, const wchar_t* name) {
    PropVariant item;
    // A null reader, a missing item and a failed read all give nothing, so callers fall back
    // through value_or.
    if (reader == nullptr || FAILED(reader->GetMetadataByName(name, &item.value))) return std::nullopt;
    switch (item.value.vt) {
    // Only unsigned integers of up to 32 bits are accepted; an item of any other type counts as
    // absent.
    case VT_UI1: return item.value.bVal;
    case VT_UI2: return item.value.uiVal;
    case VT_UI4: return item.value.ulVal;
    default: return std::nullopt;
    }
}

ComPtr<IWICMetadataQueryReader> query_reader_of(IWICBitmapFrameDecode* frame) {
    ComPtr<IWICMetadataQueryReader> reader;
    // A frame without a reader yields a null pointer, which metadata_number accepts, so the
    // placement falls back to 0 and the disposal to keep.
    if (FAILED(frame->GetMetadataQueryReader(reader.put()))) reader.reset();
    return reader;
}

bool within_bounds(const PictureOutline& outline) {
    // The work product is computed in 64 bits: 256 frames of 4096 x 4096 is 2^32, which would wrap
    // to 0 in 32 bits.
    return outline.width <= kMaxPictureSide && outline.height <= kMaxPictureSide &&
           outline.frames <= kMaxPictureFrames &&
           std::uint64_t{outline.frames} * outline.width * outline.height <= kMaxPictureWork;
}

std::uint64_t bytes_of_pixels(std::uint64_t width, std::uint64_t height) { return width * height * 4; }

// Everything one decoding works with.
struct Decoding {
    IWICImagingFactory* factory;
    IWICBitmapDecoder* decoder;
    UINT frame_count;
    int width;
    int height;
    std::uint32_t background;

    bool fits(std::uint64_t working_bytes) const {
        // Each frame costs a copy of width x height x 4 bytes. With a 400 x 300 box, 2 frames take
        // 960,000 bytes, plus working_bytes, against the 64 MiB limit.
        return std::uint64_t{frame_count} * bytes_of_pixels(static_cast<std::uint64_t>(width),
                                                            static_cast<std::uint64_t>(height)) +
                   working_bytes <=
               kMaxPictureBytes;
    }
};

// Pixels of `source`, scaled to the box, in the given 32-bit format.
std::optional<std::vector<std::uint32_t>> scaled_pixels(const Decoding& d, IWICBitmapSource* source) {
    ComPtr<IWICBitmapScaler> scaler;
    if (FAILED(d.factory->CreateBitmapScaler(scaler.put())) ||
        FAILED(scaler->Initialize(source, static_cast<UINT>(d.width), static_cast<UINT>(d.height),
                                  WICBitmapInterpolationModeFant))) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height));
    // Rows are packed with no padding: a 400-pixel row is 1600 bytes, and the buffer size passed
    // is the whole vector in bytes.
    const auto stride = static_cast<UINT>(d.width) * 4;
    if (FAILED(scaler->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size() * 4),
                                  reinterpret_cast<BYTE*>(pixels.data())))) {
        return std::nullopt;
    }
    return pixels;
}

ComPtr<IWICFormatConverter> converted(const Decoding& d, IWICBitmapSource* source, REFWICPixelFormatGUID format) {
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(d.factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(source, format, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        // On failure the converter returned is null, which both callers check.
        converter.reset();
    }
    return converter;
}

// Premultiplied pixels over the background: each channel plus the
// background's share that the pixel leaves.
void flatten_premultiplied(std::vector<std::uint32_t>& pixels, std::uint32_t background) {
    for (std::uint32_t& pixel : pixels) {
        // Alpha sits in the top byte, and uncovered is the background's share. Example: alpha 0x80
        // gives 127, so a premultiplied red of 0x40 over a background red of 0xFF becomes 64 +
        // (255 * 127 + 127) / 255 = 64 + 127 = 191.
        const std::uint32_t uncovered = 255 - (pixel >> 24);
        std::uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            // Adding 127 rounds the division to the nearest value instead of down.
            const std::uint32_t channel = (pixel >> shift & 0xFF) + ((background >> shift & 0xFF) * uncovered + 127) / 255;
            // The min caps a sum above 255 so it cannot carry into the next channel.
            out |= std::min<std::uint32_t>(channel, 255) << shift;
        }
        pixel = out;
    }
}

// A still picture: its largest frame (an icon holds one image per size).
// Their sizes were bounded on the bytes (picture_outline); nothing here
// is allocated by them.
std::optional<DecodedPicture> decode_still(Decoding d) {
    ComPtr<IWICBitmapFrameDecode> chosen;
    std::uint64_t chosen_area = 0;
    for (UINT i = 0; i < d.frame_count; ++i) {
        ComPtr<IWICBitmapFrameDecode> frame;
        UINT width = 0, height = 0;
        if (FAILED(d.decoder->GetFrame(i, frame.put())) || FAILED(frame->GetSize(&width, &height))) continue;
        // Only a strictly larger area wins, so among images of equal area the first in the file is
        // kept.
        if (!chosen || std::uint64_t{width} * height > chosen_area) {
            chosen_area = std::uint64_t{width} * height;
            chosen = std::move(frame);
        }
    }
    // d is a copy, so setting frame_count to 1 only makes fits count the single frame this path
    // keeps.
    d.frame_count = 1;
    if (!chosen || !d.fits(0)) return std::nullopt;
    // The scaler works on premultiplied pixels, and flatten_premultiplied then adds the
    // background's share to each one.
    const ComPtr<IWICFormatConverter> premultiplied = converted(d, chosen.get(), GUID_WICPixelFormat32bppPBGRA);
    if (!premultiplied) return std::nullopt;
    std::optional<std::vector<std::uint32_t>> pixels = scaled_pixels(d, premultiplied.get());
    if (!pixels) return std::nullopt;
    flatten_premultiplied(*pixels, d.background);
    DecodedPicture picture{.width = d.width, .height = d.height};
    picture.frames.push_back(PictureFrame{.pixels = std::move(*pixels)});
    return picture;
}

FrameDisposal disposal_of(std::optional<std::uint32_t> method) {
    // A missing disposal reads as 0. The GIF methods 2 (restore to background) and 3 (restore to
    // previous) get their own kinds; every other value keeps the frame.
    switch (method.value_or(0)) {
    case 2: return FrameDisposal::background;
    case 3: return FrameDisposal::previous;
    default: return FrameDisposal::keep;
    }
}

// The canvas as the picture now shown, scaled to the box.
std::optional<std::vector<std::uint32_t>> scaled_canvas(const Decoding& d, const GifCanvas& canvas) {
    ComPtr<IWICBitmap> bitmap;
    const auto stride = static_cast<UINT>(canvas.width()) * 4;
    if (FAILED(d.factory->CreateBitmapFromMemory(
            static_cast<UINT>(canvas.width()), static_cast<UINT>(canvas.height()), GUID_WICPixelFormat32bppBGR, stride,
            static_cast<UINT>(canvas.pixels().size() * 4),
            const_cast<BYTE*>(reinterpret_cast<const BYTE*>(canvas.pixels().data())), bitmap.put()))) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint32_t>> pixels = scaled_pixels(d, bitmap.get());
    if (pixels) {
        // The canvas is wrapped as 32bppBGR, whose fourth byte is unused, so the top byte of each
        // scaled pixel is set here to give the opaque pixels PictureFrame describes.
        for (std::uint32_t& pixel : *pixels) pixel |= 0xFF000000u;
    }
    return pixels;
}

// A GIF: every frame drawn at its place on the logical screen, after what
// the frame before asked for its place, and the screen then scaled.
std::optional<DecodedPicture> decode_gif(const Decoding& d) {
    ComPtr<IWICMetadataQueryReader> screen;
    // Without a decoder-level reader, both screen sizes come out as 0 and the GIF is refused.
    if (FAILED(d.decoder->GetMetadataQueryReader(screen.put()))) screen.reset();
    const std::uint32_t screen_width = metadata_number(screen.get(), L"/logscrdesc/Width").value_or(0);
    const std::uint32_t screen_height = metadata_number(screen.get(), L"/logscrdesc/Height").value_or(0);
    // The logical screen is bounded again because the canvas is allocated by its size.
    if (screen_width == 0 || screen_height == 0 || screen_width > kMaxPictureSide || screen_height > kMaxPictureSide) {
        return std::nullopt;
    }
    // The screen, its copy before a frame that restores it, and the copy
    // the scaler reads.
    const std::uint64_t screens = d.frame_count > 1 ? 3 : 2;
    // Example: a 500 x 500 screen in an animation needs 3 x 1,000,000 bytes of screens, on top of
    // the box-sized frames.
    if (!d.fits(screens * bytes_of_pixels(screen_width, screen_height))) return std::nullopt;

    GifCanvas canvas(static_cast<int>(screen_width), static_cast<int>(screen_height), d.background);
    DecodedPicture picture{.width = d.width, .height = d.height};
    for (UINT i = 0; i < d.frame_count; ++i) {
        // The frame's buffer is allocated by its size: checked again here in
        // case WIC reads a frame the outline did not.
        ComPtr<IWICBitmapFrameDecode> frame;
        UINT width = 0, height = 0;
        if (FAILED(d.decoder->GetFrame(i, frame.put())) || FAILED(frame->GetSize(&width, &height)) ||
            width > kMaxPictureSide || height > kMaxPictureSide) {
            return std::nullopt;
        }
        const ComPtr<IWICMetadataQueryReader> metadata = query_reader_of(frame.get());
        // Left and top are offsets on the logical screen; when they are absent, the frame is
        // placed at the top left.
        const FramePlacement placement{
            .left = static_cast<int>(metadata_number(metadata.get(), L"/imgdesc/Left").value_or(0)),
            .top = static_cast<int>(metadata_number(metadata.get(), L"/imgdesc/Top").value_or(0)),
            .width = static_cast<int>(width),
            .height = static_cast<int>(height),
            .disposal = disposal_of(metadata_number(metadata.get(), L"/grctlext/Disposal")),
        };
        // The canvas receives straight, not premultiplied, BGRA at the frame's own size, not the
        // box's.
        const ComPtr<IWICFormatConverter> straight = converted(d, frame.get(), GUID_WICPixelFormat32bppBGRA);
        std::vector<std::uint32_t> pixels(std::size_t{width} * height);
        if (!straight || FAILED(straight->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4),
                                                     reinterpret_cast<BYTE*>(pixels.data())))) {
            return std::nullopt;
        }
        // The scaled copy is taken before dispose, so it shows this frame; the disposal only
        // prepares the canvas the next frame is drawn on.
        canvas.draw(placement, pixels.data());
        std::optional<std::vector<std::uint32_t>> shown = scaled_canvas(d, canvas);
        if (!shown) return std::nullopt;
        canvas.dispose();

        std::chrono::milliseconds delay{0};
        // A single-frame GIF keeps a delay of 0, like a still picture, and show_picture starts no
        // timer for it.
        if (d.frame_count > 1) {
            const std::uint32_t centiseconds = metadata_number(metadata.get(), L"/grctlext/Delay").value_or(0);
            // Example: a delay of 7 centiseconds becomes 70 ms, and a delay of 0 or 1 becomes 100
            // ms.
            delay = centiseconds <= kFastestDelayCentiseconds ? kDelayOfTheFastest
                                                              : std::chrono::milliseconds{centiseconds * 10};
        }
        picture.frames.push_back(PictureFrame{.pixels = std::move(*shown), .delay = delay});
    }
    return picture;
}

}  // namespace

std::optional<DecodedPicture> decode_picture(const ByteBuffer& bytes, int width, int height,
                                             std::uint32_t background_rgb) {
    // The DWORD bound matches the size parameter of InitializeFromMemory; a zero width or height
    // would leave nothing to scale to.
    if (bytes.empty() || width <= 0 || height <= 0 || bytes.size() > std::numeric_limits<DWORD>::max()) {
        return std::nullopt;
    }
    const std::optional<PictureOutline> outline = picture_outline(bytes);
    // Every bound is checked on the raw bytes before WIC creates a decoder, so an oversized
    // picture is refused without any decoding.
    if (!outline || !within_bounds(*outline) || !picture_within_bounds(bytes)) return std::nullopt;

    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    UINT frame_count = 0;
    GUID container{};
    // The memory stream reads the caller's bytes in place; every use of them ends before this call
    // returns.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.put_void())) ||
        FAILED(factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                decoder.put())) ||
        FAILED(decoder->GetFrameCount(&frame_count)) || FAILED(decoder->GetContainerFormat(&container)) ||
        frame_count == 0) {
        return std::nullopt;
    }
    // Decoding holds raw pointers borrowed from the ComPtrs above, which live until decode_gif or
    // decode_still has returned.
    const Decoding decoding{factory.get(), decoder.get(), frame_count, width, height, background_rgb};
    // Only the container decides the path: a one-frame GIF still goes through decode_gif and its
    // logical screen.
    if (IsEqualGUID(container, GUID_ContainerFormatGif)) return decode_gif(decoding);
    return decode_still(decoding);
}

}  // namespace trialdesk
