#include "text/code_page.h"

#include <array>
#include <memory>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

namespace trialdesk {

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const noexcept { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// "GBK" is ICU's windows-936-2000 table: code page 936 as Windows has it,
// 0x80 included (the euro sign).
constexpr const char* kGbkName = "GBK";
constexpr const char* kUtf8Name = "UTF-8";

Converter open_converter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

// One "?" for each code point that GBK cannot represent. ICU's own
// UCNV_FROM_U_CALLBACK_SUBSTITUTE writes nothing for an unmappable code
// point that Unicode calls default-ignorable (U+200B, U+FEFF, U+00AD, the
// variation selectors and the like), so a character would vanish from the
// page text instead of showing as "?".
void substitute_question_mark(const void* /*context*/, UConverterFromUnicodeArgs* args,
                              const UChar* /*code_units*/, int32_t /*length*/, UChar32 /*code_point*/,
                              UConverterCallbackReason reason, UErrorCode* status) {
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR) return;
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, "?", 1, 0, status);
}

// Runs ucnv_convertEx over the whole input. To Unicode, ICU's default
// callback substitutes: an illegal sequence becomes U+FFFD, which GBK
// cannot represent either.
std::string convert(UConverter* to, UConverter* from, std::string_view input,
                    std::size_t expected_size) {
    std::string output(expected_size + 16, '\0');
    std::array<UChar, 4096> pivot;
    UChar* pivot_source = pivot.data();
    UChar* pivot_target = pivot.data();
    const char* source = input.data();
    const char* const source_end = input.data() + input.size();
    char* target = output.data();
    bool reset = true;
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_convertEx(to, from, &target, output.data() + output.size(), &source, source_end,
                       pivot.data(), &pivot_source, &pivot_target, pivot.data() + pivot.size(),
                       reset, true, &status);
        reset = false;
        if (status != U_BUFFER_OVERFLOW_ERROR) break;
        const auto written = static_cast<std::size_t>(target - output.data());
        output.resize(output.size() * 2);
        target = output.data() + written;
    }
    output.resize(static_cast<std::size_t>(target - output.data()));
    return output;
}

}  // namespace

GbkText utf8_to_gbk(std::string_view utf8) {
    utf8 = utf8.substr(0, utf8.find('\0'));
    if (utf8.empty()) return {};
    Converter from = open_converter(kUtf8Name);
    Converter to = open_converter(kGbkName);
    if (!from || !to) return {};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(to.get(), substitute_question_mark, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return {};
    // A GBK character never takes more bytes than its UTF-8 form, and every
    // substitution is one "?" for at least one input byte.
    return GbkText(convert(to.get(), from.get(), utf8, utf8.size()));
}

std::string gbk_to_utf8(const GbkText& text) {
    if (text.empty()) return {};
    Converter from = open_converter(kGbkName);
    Converter to = open_converter(kUtf8Name);
    if (!from || !to) return {};
    // At most three UTF-8 bytes for every GBK byte (a substitution for a
    // single invalid byte).
    return convert(to.get(), from.get(), text.view(), text.size() * 3);
}

}  // namespace trialdesk
