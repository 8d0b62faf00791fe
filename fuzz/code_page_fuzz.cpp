// The two code-page conversions on any bytes: no zero byte comes out, no
// code point of valid UTF-8 vanishes ("?" stands for each one that GBK
// cannot hold), and UTF-8 made of GBK characters comes back unchanged.
#include <cstdlib>
#include <string>

#include "gbk_reference.h"
#include "text/code_page.h"

using namespace trialdesk;
using fuzzing::check;

namespace {

// The number of code points of valid UTF-8; -1 for anything else.
long code_points(std::string_view text) {
    long count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return -1;
        char32_t value = length == 1 ? c : c & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return -1;
            value = (value << 6) | (d & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
        i += length;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view text = bytes.substr(0, bytes.find('\0'));

    const GbkText gbk = utf8_to_gbk(bytes);
    check(gbk.view().find('\0') == std::string_view::npos);
    check(text.empty() == gbk.empty());
    const long points = code_points(text);
    if (points >= 0) check(code_points(gbk_to_utf8(gbk)) == points);

    // The same bytes read as GBK: their UTF-8 form is made of characters
    // that GBK holds, unless a byte was no GBK and became U+FFFD.
    const std::string utf8 = gbk_to_utf8(GbkText(text));
    check(code_points(utf8) >= 0);
    if (utf8.find("\xEF\xBF\xBD") == std::string::npos) check(gbk_to_utf8(utf8_to_gbk(utf8)) == utf8);
    return 0;
}
