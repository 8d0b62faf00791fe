/*
 * Builds GbkText values that never hold a zero byte. Both constructors cut the bytes at the first
 * zero, so appending one GbkText to another keeps that rule without any further check.
 */
#include "text/gbk_text.h"

#include "text/code_page.h"

namespace trialdesk {

namespace {

std::string_view up_to_zero(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

}  // namespace

GbkText::GbkText(std::string_view bytes) : bytes_(up_to_zero(bytes)) {}

GbkText::GbkText(std::string&& bytes) : bytes_(std::move(bytes)) {
    if (auto zero = bytes_.find('\0'); zero != std::string::npos) bytes_.resize(zero);
}

GbkText& GbkText::operator+=(const GbkText& other) {
    bytes_ += other.bytes_;
    return *this;
}

// The UTF-8 literal's bytes are reinterpreted as chars and passed to utf8_to_gbk for conversion.
GbkText gbk(std::u8string_view utf8) {
    return utf8_to_gbk(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

GbkText ascii(std::string_view text) {
    return GbkText(text);
}

}  // namespace trialdesk
