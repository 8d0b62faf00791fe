/*
 * The WinHTTP yardstick: each raw_request splits the URL and sends .localhost hosts to 127.0.0.1.
 * It opens its own session, connection and request, adds the header lines, sends any form as the
 * body and reads the whole response into a stack buffer that is then dropped. The handles close in
 * reverse order of declaration, request first. No global set-up is needed, so the library object
 * does nothing.
 */
#include "raw_request.h"

#include <windows.h>
#include <winhttp.h>

#include <memory>

namespace {

struct HandleCloser {
    void operator()(HINTERNET handle) const noexcept { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Widens byte by byte, which keeps ASCII text as it is.
std::wstring widen(const std::string& bytes) {
    return std::wstring(bytes.begin(), bytes.end());
}

}  // namespace

RawRequestLibrary::RawRequestLibrary() = default;
RawRequestLibrary::~RawRequestLibrary() = default;

const char* raw_request_library() {
    return "WinHTTP";
}

// Synchronous WinHTTP, a session, connection and request of its own, as
// the request routine opens them.
void raw_request(const std::string& url, const std::vector<std::string>& header_lines, const std::string* form) {
    const std::wstring wide_url = widen(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // Lengths of -1 with null pointers make WinHttpCrackUrl point into wide_url instead of
    // copying, so wide_url must outlive host and target.
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    // The demo's trials of no kind have an empty address: no request, as with libcurl.
    if (!WinHttpCrackUrl(wide_url.c_str(), static_cast<DWORD>(wide_url.size()), 0, &parts)) return;
    std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    if (host.ends_with(L".localhost")) host = L"127.0.0.1";
    const std::wstring target = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                                std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);

    const Handle session(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                     WINHTTP_NO_PROXY_BYPASS, 0));
    const Handle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
    const Handle request(WinHttpOpenRequest(connection.get(), form ? L"POST" : L"GET", target.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
    // Only the request handle is checked before sending.
    if (!request) return;
    for (const std::string& line : header_lines) {
        // A length of -1 means the line ends at its terminator; a line whose header name is
        // already present replaces that header.
        WinHttpAddRequestHeaders(request.get(), widen(line).c_str(), static_cast<DWORD>(-1),
                                 WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
    }
    // The form is given as both the data and the total length, so one send carries the whole body.
    const DWORD size = form ? static_cast<DWORD>(form->size()) : 0;
    void* data = form ? const_cast<char*>(form->data()) : WINHTTP_NO_REQUEST_DATA;
    if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, data, size, size, 0) ||
        !WinHttpReceiveResponse(request.get(), nullptr)) {
        return;
    }
    char buffer[65536];
    DWORD read = 0;
    // Reads until a read returns zero bytes or fails.
    while (WinHttpReadData(request.get(), buffer, sizeof buffer, &read) && read > 0) {
    }
}
