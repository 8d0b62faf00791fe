/*
 * Builds picture files for the tests. PNG and JPEG come from a row-major pixel grid encoded
 * through WIC into a memory stream, which is then copied out whole. PNG headers and icon files are
 * assembled byte by byte with little- and big-endian writers. Every failure gives an empty buffer.
 * COM must already be initialised on the calling thread; otherwise CoCreateInstance fails and the
 * result is empty.
 */
#include "picture_bytes.h"

#include <objbase.h>
#include <wincodec.h>

#include "shell/win32/com_ptr.h"

namespace trialdesk::test_support {

namespace {

// Writes the low `bytes` bytes of `value`, least significant first. For example, 0x0102 in 2 bytes
// becomes 02 01; bytes beyond `bytes` are dropped.
void put_le(ByteBuffer& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Most significant byte first, as PNG stores its lengths and sizes; for example, 13 becomes 00 00
// 00 0D.
void put_be32(ByteBuffer& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Each 0xAARRGGBB value lies in little-endian memory as B, G, R, A, which is exactly the 32bppBGRA
// layout passed to WIC below.
ByteBuffer encoded_with_wic(const GUID& container, int width, int height, const PixelAt& pixel) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(pixel(x, y));

    ComPtr<IWICImagingFactory> factory;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    ComPtr<IWICBitmap> source;
    const auto stride = static_cast<UINT>(width) * 4;
    // The || chain stops at the first failing step, so no later call runs on an object that was
    // never created. The ComPtrs release whatever was made when the function returns.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.put_void())) ||
        FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put())) ||
        FAILED(factory->CreateEncoder(container, nullptr, encoder.put())) ||
        FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.put(), options.put())) || FAILED(frame->Initialize(options.get())) ||
        FAILED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) ||
        FAILED(factory->CreateBitmapFromMemory(static_cast<UINT>(width), static_cast<UINT>(height),
                                               GUID_WICPixelFormat32bppBGRA, stride,
                                               static_cast<UINT>(pixels.size() * 4),
                                               reinterpret_cast<BYTE*>(pixels.data()), source.put()))) {
        return {};
    }
    // SetPixelFormat takes the format by pointer and may replace it with one the encoder supports.
    // WriteSource then converts the BGRA source to that format.
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    if (FAILED(frame->SetPixelFormat(&format)) || FAILED(frame->WriteSource(source.get(), nullptr)) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
        return {};
    }
    ULARGE_INTEGER end{};
    LARGE_INTEGER zero{};
    // After both commits the stream's position is the end of the encoded data, so a zero seek from
    // the current position yields the length. The second seek rewinds so the read starts at byte
    // 0.
    if (FAILED(stream->Seek(zero, STREAM_SEEK_CUR, &end)) || FAILED(stream->Seek(zero, STREAM_SEEK_SET, nullptr))) {
        return {};
    }
    ByteBuffer bytes(static_cast<std::size_t>(end.QuadPart));
    ULONG read = 0;
    // A short read counts as a failure, just like a failing call.
    if (FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) || read != bytes.size()) return {};
    return bytes;
}

}  // namespace

PixelAt halves(std::uint32_t left, std::uint32_t right, int width) {
    // Only x matters: for width 40, columns 0-19 get `left` and 20-39 get `right`.
    return [=](int x, int) { return x < width / 2 ? left : right; };
}

ByteBuffer png_picture(int width, int height, const PixelAt& pixel) {
    return encoded_with_wic(GUID_ContainerFormatPng, width, height, pixel);
}

ByteBuffer jpeg_picture(int width, int height, const PixelAt& pixel) {
    return encoded_with_wic(GUID_ContainerFormatJpeg, width, height, pixel);
}

ByteBuffer png_header_only(std::uint32_t width, std::uint32_t height) {
    // The result is 33 bytes: the 8-byte signature, the 4-byte length (13), "IHDR", the 13 data
    // bytes and a zero checksum.
    ByteBuffer out = bytes_of("\x89PNG\r\n\x1A\n");
    put_be32(out, 13);
    for (char c : std::string_view("IHDR")) out.push_back(static_cast<std::uint8_t>(c));
    put_be32(out, width);
    put_be32(out, height);
    for (std::uint8_t b : {8, 2, 0, 0, 0}) out.push_back(b);  // 8-bit RGB
    put_be32(out, 0);  // no checksum: nothing may read this far
    return out;
}

// The file is laid out as a 6-byte header, one 16-byte directory entry per image, then the image
// bodies in the same order. Each body is a 40-byte BITMAPINFOHEADER, side x side 32-bit pixels,
// then an AND mask whose rows are padded to 4 bytes.
ByteBuffer icon_picture(const std::vector<IconImage>& images) {
    ByteBuffer out;
    put_le(out, 0, 2);
    put_le(out, 1, 2);  // an icon
    put_le(out, static_cast<std::uint32_t>(images.size()), 2);
    std::vector<ByteBuffer> bodies;
    for (const IconImage& image : images) {
        ByteBuffer body;
        put_le(body, 40, 4);  // BITMAPINFOHEADER
        put_le(body, static_cast<std::uint32_t>(image.side), 4);
        put_le(body, static_cast<std::uint32_t>(image.side * 2), 4);  // the colours and the mask
        put_le(body, 1, 2);
        put_le(body, 32, 2);
        for (int i = 0; i < 6; ++i) put_le(body, 0, 4);
        for (int i = 0; i < image.side * image.side; ++i) put_le(body, image.argb, 4);
        // Each mask row holds one bit per pixel, rounded up to whole 32-bit words. For side 16
        // that is 4 bytes; for 48 it is (79 / 32) * 4 = 8.
        const int mask_row = (image.side + 31) / 32 * 4;
        body.insert(body.end(), static_cast<std::size_t>(mask_row * image.side), 0);  // all shown
        bodies.push_back(std::move(body));
    }
    // The first body starts right after the directory; for 3 images that is 6 + 48 = 54.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto side = static_cast<std::uint32_t>(images[i].side);
        // The width and height fields are single bytes, so a side of 256 is written as 0.
        put_le(out, side % 256, 1);
        put_le(out, side % 256, 1);
        put_le(out, 0, 1);
        put_le(out, 0, 1);
        put_le(out, 1, 2);
        put_le(out, 32, 2);
        put_le(out, static_cast<std::uint32_t>(bodies[i].size()), 4);
        put_le(out, offset, 4);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    for (const ByteBuffer& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The bytes are taken up to the view's length, so a std::string keeps embedded NUL bytes, while a
// plain literal ends at its first NUL.
ByteBuffer bytes_of(std::string_view text) { return ByteBuffer(text.begin(), text.end()); }

}  // namespace trialdesk::test_support
