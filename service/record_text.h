#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace trialdesk {

// A text field of the record of applications, UTF-8, read as a string
// view. One read from the file views the file's bytes, which the entry
// that holds it keeps (a record of 100,000 lines is then one allocation,
// not half a million); one made by the program, or one whose escapes had
// to be undone, owns its bytes.
class RecordText {
public:
    RecordText() = default;
    // Owning copies, so that an entry can be written as {.time = "...", ...}.
    RecordText(std::string_view text) { own(text); }
    RecordText(const std::string& text) : RecordText(std::string_view(text)) {}
    RecordText(const char* text) : RecordText(std::string_view(text)) {}
    // A view of bytes that something else keeps for as long as this lives.
    static RecordText viewing(std::string_view bytes) {
        RecordText text;
        text.data_ = bytes.data();
        text.size_ = static_cast<std::uint32_t>(bytes.size());
        return text;
    }

    RecordText(const RecordText& other) {
        if (other.owned_) {
            own(other.view());
        } else {
            data_ = other.data_;
            size_ = other.size_;
        }
    }
    RecordText(RecordText&& other) noexcept : data_(other.data_), size_(other.size_), owned_(other.owned_) {
        other.release();
    }
    RecordText& operator=(RecordText other) noexcept {
        swap(other);
        return *this;
    }
    ~RecordText() {
        if (owned_) delete[] data_;
    }

    std::string_view view() const { return {data_, size_}; }
    operator std::string_view() const { return view(); }
    explicit operator std::string() const { return std::string(view()); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    friend bool operator==(const RecordText& left, std::string_view right) { return left.view() == right; }

private:
    void own(std::string_view text) {
        char* bytes = text.empty() ? nullptr : new char[text.size()];
        if (bytes) std::memcpy(bytes, text.data(), text.size());
        data_ = bytes;
        size_ = static_cast<std::uint32_t>(text.size());
        owned_ = bytes != nullptr;
    }
    void release() {
        data_ = nullptr;
        size_ = 0;
        owned_ = false;
    }
    void swap(RecordText& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(owned_, other.owned_);
    }

    // Sixteen bytes: a field is far below 4 GiB (a record line is a few
    // hundred bytes), and a record holds hundreds of thousands of them.
    const char* data_ = nullptr;
    std::uint32_t size_ = 0;
    bool owned_ = false;
};

}  // namespace trialdesk
