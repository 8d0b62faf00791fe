#include "raw_request.h"

#include <windows.h>
#include <winhttp.h>

#include <memory>

namespace {

struct HandleCloser {
    void operator()(HINTERNET handle) const noexcept { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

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
// the request routine opens them; the benchmark's URLs are plain
// http://host:port/path.
void raw_request(const std::string& url, const std::vector<std::string>& header_lines, const std::string* form) {
    const std::size_t host_start = url.find("://") + 3;
    const std::size_t path_start = url.find('/', host_start);
    std::string host = url.substr(host_start, path_start - host_start);
    const std::size_t colon = host.rfind(':');
    const auto port = static_cast<INTERNET_PORT>(std::stoi(host.substr(colon + 1)));
    host.resize(colon);
    if (host.ends_with(".localhost")) host = "127.0.0.1";

    const Handle session(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                     WINHTTP_NO_PROXY_BYPASS, 0));
    const Handle connection(WinHttpConnect(session.get(), widen(host).c_str(), port, 0));
    const Handle request(WinHttpOpenRequest(connection.get(), form ? L"POST" : L"GET",
                                            widen(url.substr(path_start)).c_str(), nullptr, WINHTTP_NO_REFERER,
                                            WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
    if (!request) return;
    for (const std::string& line : header_lines) {
        WinHttpAddRequestHeaders(request.get(), widen(line).c_str(), static_cast<DWORD>(-1),
                                 WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
    }
    const DWORD size = form ? static_cast<DWORD>(form->size()) : 0;
    void* data = form ? const_cast<char*>(form->data()) : WINHTTP_NO_REQUEST_DATA;
    if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, data, size, size, 0) ||
        !WinHttpReceiveResponse(request.get(), nullptr)) {
        return;
    }
    char buffer[65536];
    DWORD read = 0;
    while (WinHttpReadData(request.get(), buffer, sizeof buffer, &read) && read > 0) {
    }
}
