#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trialdesk {

// Bytes as they travel over HTTP: bodies, pictures.
using ByteBuffer = std::vector<std::uint8_t>;

// 1-based byte position inside a text; -1 when a search finds nothing.
using TextPos = std::ptrdiff_t;

// A text in code page 936 (GBK). Every text inside the program is one of
// these; UTF-8 only exists at the edges (pages on the wire, Qt strings), so
// the two encodings never meet by accident. A byte of 0x80 or above starts a
// two-byte character together with the byte after it.
//
// Like the zero-terminated strings the service's texts were designed for, a
// GbkText holds no zero byte: building one from bytes stops at the first.
class GbkText {
public:
    GbkText() = default;
    explicit GbkText(std::string_view bytes);
    explicit GbkText(std::string&& bytes);

    const std::string& bytes() const noexcept { return bytes_; }
    std::string_view view() const noexcept { return bytes_; }
    const char* c_str() const noexcept { return bytes_.c_str(); }
    std::size_t size() const noexcept { return bytes_.size(); }
    bool empty() const noexcept { return bytes_.empty(); }

    GbkText& operator+=(const GbkText& other);
    friend GbkText operator+(GbkText left, const GbkText& right) { return left += right; }

    friend bool operator==(const GbkText&, const GbkText&) = default;
    friend std::strong_ordering operator<=>(const GbkText&, const GbkText&) = default;

private:
    std::string bytes_;
};

// A growable list of texts, as split_text and extract_all_between give.
using TextList = std::vector<GbkText>;

// The program's own texts are written as UTF-8 literals in the source and
// turned into GBK here, in one place: gbk(u8"开始采集").
GbkText gbk(std::u8string_view utf8);

// Plain ASCII needs no conversion; for numbers, host names and the like.
GbkText ascii(std::string_view text);

}  // namespace trialdesk
