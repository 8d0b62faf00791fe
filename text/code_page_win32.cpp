// The code-page conversions over the system's converters
// (MultiByteToWideChar, WideCharToMultiByte), giving what the ICU layer
// gives on Linux. The converters themselves differ from ICU in three ways,
// which this file evens out:
// - ill-formed UTF-8: each maximal ill-formed subpart of the input becomes
//   one U+FFFD, as the Unicode standard recommends and ICU does; the
//   system's count of U+FFFD for such input varies between Windows
//   versions (and Wine), so the input is checked here, and only
//   well-formed stretches are handed to the converter;
// - characters outside the BMP: WideCharToMultiByte writes one default
//   character for each UTF-16 unit, two "?" for one character;
// - best fit: without WC_NO_BEST_FIT_CHARS, a character with no GBK form
//   may become a look-alike (the soft hyphen a "-") instead of "?".
#include "text/code_page.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace trialdesk {

namespace {

constexpr UINT kGbkCodePage = 936;
// The longest stretch handed to the converters in one call: they count in
// int, and a bounded stretch keeps the UTF-16 buffer small.
constexpr std::size_t kMaxStretch = std::size_t{1} << 20;

std::uint8_t byte_at(std::string_view text, std::size_t pos) {
    return static_cast<std::uint8_t>(text[pos]);
}

// One step through UTF-8: the length of the well-formed sequence at `pos`,
// or of its maximal ill-formed subpart (at least one byte), after the
// table of well-formed byte sequences in the Unicode standard (3.9).
struct Utf8Step {
    std::size_t length;
    bool well_formed;
};

Utf8Step utf8_step(std::string_view text, std::size_t pos) {
    const std::uint8_t lead = byte_at(text, pos);
    if (lead < 0x80) return {1, true};
    std::size_t need = 0;
    std::uint8_t low = 0x80;   // the range of the second byte
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return {1, false};
    }
    std::size_t have = 1;
    for (; have < need && pos + have < text.size(); ++have) {
        const std::uint8_t next = byte_at(text, pos + have);
        if (next < (have == 1 ? low : 0x80) || next > (have == 1 ? high : 0xBF)) break;
    }
    return {have, have == need};
}

int int_size(std::size_t size) {
    return static_cast<int>(size);  // never above kMaxStretch (or twice it)
}

// Well-formed UTF-8 of BMP characters only, to GBK, appended to `out`:
// every UTF-16 unit one character, so each one GBK cannot hold is one "?".
void append_bmp_stretch(std::string_view utf8, std::wstring& wide, std::string& out) {
    if (utf8.empty()) return;
    wide.resize(utf8.size());  // never more UTF-16 units than UTF-8 bytes
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int_size(utf8.size()), wide.data(),
                                          int_size(wide.size()));
    if (units <= 0) return;
    // A GBK character never takes more bytes than its UTF-8 form.
    const std::size_t old_size = out.size();
    out.resize(old_size + utf8.size());
    const int written = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), units,
                                            out.data() + old_size, int_size(utf8.size()), "?", nullptr);
    out.resize(old_size + static_cast<std::size_t>(written > 0 ? written : 0));
}

// Whether a byte starts a two-byte character in code page 936, asked of
// the system once for every byte value.
bool is_lead_byte(std::uint8_t byte) {
    static const std::array<bool, 256> lead_bytes = [] {
        std::array<bool, 256> table{};
        for (std::size_t b = 0; b < table.size(); ++b) {
            table[b] = IsDBCSLeadByteEx(kGbkCodePage, static_cast<BYTE>(b)) != FALSE;
        }
        return table;
    }();
    return lead_bytes[byte];
}

// GBK bytes to UTF-16, appended to `wide`; false when the converter finds
// a byte sequence it holds no character for.
bool append_gbk_exactly(std::string_view gbk, std::wstring& wide) {
    if (gbk.empty()) return true;
    const std::size_t old_size = wide.size();
    wide.resize(old_size + gbk.size());  // never more UTF-16 units than GBK bytes
    const int units = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.data(), int_size(gbk.size()),
                                          wide.data() + old_size, int_size(gbk.size()));
    wide.resize(old_size + static_cast<std::size_t>(units > 0 ? units : 0));
    return units > 0;
}

// GBK bytes to UTF-16, character by character: a byte pair that code page
// 936 holds no character for becomes U+FFFD and its second byte is read
// again on its own, as ICU reads it; so does a lead byte at the end. Every
// single byte has a character in the system's table (0xFF a private-use
// one, as in ICU's), though MB_ERR_INVALID_CHARS refuses 0xFF.
void append_gbk_per_character(std::string_view gbk, std::wstring& wide) {
    for (std::size_t pos = 0; pos < gbk.size();) {
        if (!is_lead_byte(byte_at(gbk, pos))) {
            wchar_t unit = L'\xFFFD';
            MultiByteToWideChar(kGbkCodePage, 0, gbk.data() + pos, 1, &unit, 1);
            wide.push_back(unit);
            ++pos;
        } else if (pos + 1 < gbk.size() && append_gbk_exactly(gbk.substr(pos, 2), wide)) {
            pos += 2;
        } else {
            wide.push_back(L'\xFFFD');
            ++pos;
        }
    }
}

std::string utf16_to_utf8(const std::wstring& wide) {
    std::string out;
    for (std::size_t pos = 0; pos < wide.size();) {
        std::size_t length = std::min(wide.size() - pos, kMaxStretch);
        // A stretch never ends between the two units of a surrogate pair.
        if (pos + length < wide.size() && IS_HIGH_SURROGATE(wide[pos + length - 1])) --length;
        const std::size_t old_size = out.size();
        out.resize(old_size + 3 * length);  // three UTF-8 bytes at most for each UTF-16 unit
        const int written = WideCharToMultiByte(CP_UTF8, 0, wide.data() + pos, int_size(length),
                                                out.data() + old_size, int_size(3 * length), nullptr, nullptr);
        out.resize(old_size + static_cast<std::size_t>(written > 0 ? written : 0));
        pos += length;
    }
    return out;
}

}  // namespace

GbkText utf8_to_gbk(std::string_view utf8) {
    utf8 = utf8.substr(0, utf8.find('\0'));
    std::string out;
    out.reserve(utf8.size());
    std::wstring wide;
    std::size_t stretch = 0;  // start of the well-formed BMP stretch not yet converted
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const Utf8Step step = utf8_step(utf8, pos);
        // A character outside the BMP (four bytes) or an ill-formed
        // sequence (U+FFFD) has no GBK form: one "?" for it.
        if (!step.well_formed || step.length == 4) {
            append_bmp_stretch(utf8.substr(stretch, pos - stretch), wide, out);
            out.push_back('?');
            pos += step.length;
            stretch = pos;
            continue;
        }
        pos += step.length;
        if (pos - stretch >= kMaxStretch) {
            append_bmp_stretch(utf8.substr(stretch, pos - stretch), wide, out);
            stretch = pos;
        }
    }
    append_bmp_stretch(utf8.substr(stretch), wide, out);
    return GbkText(std::move(out));
}

std::string gbk_to_utf8(const GbkText& text) {
    const std::string_view gbk = text.view();
    std::wstring wide;
    wide.reserve(gbk.size());
    for (std::size_t pos = 0; pos < gbk.size();) {
        // Stretches end between two characters.
        std::size_t end = pos;
        while (end < gbk.size() && end - pos < kMaxStretch) end += is_lead_byte(byte_at(gbk, end)) ? 2 : 1;
        end = std::min(end, gbk.size());
        const std::string_view stretch = gbk.substr(pos, end - pos);
        if (!append_gbk_exactly(stretch, wide)) append_gbk_per_character(stretch, wide);
        pos = end;
    }
    return utf16_to_utf8(wide);
}

}  // namespace trialdesk
