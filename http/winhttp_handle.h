#pragma once

#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <string>
#include <string_view>

namespace trialdesk {

// One owner for each WinHTTP handle (session, connection, request), closed
// on every path. Closing a request handle ends whatever it is waiting for.
struct WinHttpCloser {
    void operator()(HINTERNET handle) const noexcept { WinHttpCloseHandle(handle); }
};
using WinHttpHandle = std::unique_ptr<void, WinHttpCloser>;

// Bytes as WinHTTP's wide strings carry them: each byte one UTF-16 unit
// from U+0000 to U+00FF, as Windows reads and writes a header line's bytes
// (ISO-8859-1). A unit above U+00FF, which no received byte gives, comes
// back as "?".
inline std::wstring widen_bytes(std::string_view bytes) {
    std::wstring wide;
    wide.reserve(bytes.size());
    for (const char byte : bytes) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
    return wide;
}

inline std::string narrow_bytes(std::wstring_view wide) {
    std::string bytes;
    bytes.reserve(wide.size());
    for (const wchar_t unit : wide) bytes.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
    return bytes;
}

}  // namespace trialdesk
