/*
 * Provides the Windows forms of the data folder and the durable append. The folder is the local
 * application-data known folder with TrialDesk under it. append_line_durably makes the folders,
 * opens the file for reading and appending, reads its last byte to decide whether a line end is
 * needed, writes the line and flushes it to the disk before returning.
 */
#include <string>
#include <system_error>

#include <windows.h>
#include <knownfolders.h>

#include "service/file_win32.h"
#include "service/record_file.h"

namespace trialdesk {

namespace {

std::string reason(const char* what, DWORD error) {
    return std::string(what) + ": " + std::system_category().message(static_cast<int>(error));
}

}  // namespace

std::filesystem::path application_data_folder() {
    const std::filesystem::path folder = known_folder(FOLDERID_LocalAppData);
    // An empty known folder stays empty and does not become the relative path "TrialDesk".
    return folder.empty() ? folder : folder / L"TrialDesk";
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
    const OwnedFile handle(opened);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle.get(), &size)) return reason("size", GetLastError());
    std::string bytes;
    if (size.QuadPart > 0) {
        LARGE_INTEGER at{};
        // Reads the last byte: in a 10-byte file the pointer moves to offset 9. Moving it changes
        // where the read happens; the append access keeps writes at the end.
        at.QuadPart = size.QuadPart - 1;
        char last = '\n';
        DWORD read = 0;
        if (!SetFilePointerEx(handle.get(), at, nullptr, FILE_BEGIN) ||
            !ReadFile(handle.get(), &last, 1, &read, nullptr) || read != 1)
            return reason("read", GetLastError());
        // A file ending "abc" gets torn_line_end first, so the cut-off line stays its own line.
        if (last != '\n') bytes += torn_line_end;
    }
    bytes += line;
    // An empty line added to a file that already ends in LF writes nothing and returns success.
    if (bytes.empty()) return {};  // nothing written: nothing to flush
    if (!write_all(handle.get(), bytes)) return reason("write", GetLastError());
    // The written bytes reach the disk before the function returns, which is what makes the append
    // durable.
    if (!FlushFileBuffers(handle.get())) return reason("flush", GetLastError());
    return {};
}

}  // namespace trialdesk
