#include <memory>
#include <string>
#include <system_error>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "service/record_file.h"

namespace trialdesk {

namespace {

// One owner for a file handle.
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

// One owner for what SHGetKnownFolderPath gives.
struct TaskMemFree {
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

std::string reason(const char* what, DWORD error) {
    return std::string(what) + ": " + std::system_category().message(static_cast<int>(error));
}

bool write_all(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = bytes.size() > 0x10000000u ? 0x10000000u : static_cast<DWORD>(bytes.size());
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::filesystem::path application_data_folder() {
    wchar_t* raw = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &raw);
    const std::unique_ptr<wchar_t, TaskMemFree> folder(raw);  // freed whether or not the call succeeded
    if (FAILED(result) || !folder) return {};
    return std::filesystem::path(folder.get()) / L"TrialDesk";
}

std::string append_line_durably(const std::filesystem::path& file, std::string_view line,
                                std::string_view torn_line_end) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return "mkdir: " + error.message();
    // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end.
    HANDLE opened = CreateFileW(file.c_str(), GENERIC_READ | FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return reason("open", GetLastError());
    const FileHandle handle(opened);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle.get(), &size)) return reason("size", GetLastError());
    std::string bytes;
    if (size.QuadPart > 0) {
        LARGE_INTEGER at{};
        at.QuadPart = size.QuadPart - 1;
        char last = '\n';
        DWORD read = 0;
        if (!SetFilePointerEx(handle.get(), at, nullptr, FILE_BEGIN) ||
            !ReadFile(handle.get(), &last, 1, &read, nullptr) || read != 1)
            return reason("read", GetLastError());
        if (last != '\n') bytes += torn_line_end;
    }
    bytes += line;
    if (bytes.empty()) return {};  // nothing written: nothing to flush
    if (!write_all(handle.get(), bytes)) return reason("write", GetLastError());
    if (!FlushFileBuffers(handle.get())) return reason("flush", GetLastError());
    return {};
}

}  // namespace trialdesk
