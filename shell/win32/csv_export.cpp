/*
 * Exports the list as a CSV file. export_listing asks the injected chooser for a path, builds the
 * text with listing_csv and hands it to save_whole_file. save_whole_file writes a temporary file
 * in the same folder, flushes it and renames it over the target. A failure comes back as the
 * system's message text, which export_listing puts after the path and passes to the injected
 * failure dialog. An empty path means the user cancelled, and the export then ends without a
 * message.
 */
#include "shell/win32/csv_export.h"

#include <commdlg.h>

#include "service/file_win32.h"
#include "shell/csv_text.h"
#include "shell/win32/wide_text.h"

namespace trialdesk {

namespace {

// Turns a Win32 error code into the system's text, or "error N" when the system has none.
// FormatMessageW allocates the buffer itself, so it is freed with LocalFree, and the line break
// and blanks that system texts end with are cut off.
std::wstring system_message(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(buffer, length) : L"error " + std::to_wstring(error);
    LocalFree(buffer);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message;
}

// Keeps the slash when it is the only one and at the front, so "\a.csv" gives "\" rather than an
// empty folder; a bare name gives ".".
std::wstring folder_of(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

std::wstring save_whole_file(const std::wstring& path, std::string_view bytes) {
    wchar_t temporary[MAX_PATH] = {};
    // Made in the target's folder, so that the move is a rename on one disk.
    if (!GetTempFileNameW(folder_of(path).c_str(), L"csv", 0, temporary)) return system_message(GetLastError());
    DWORD error = ERROR_SUCCESS;
    {
        OwnedFile file(CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        // When CreateFileW failed, the owner is let go of INVALID_HANDLE_VALUE rather than asked
        // to close it.
        if (file.get() == INVALID_HANDLE_VALUE) {
            (void)file.release();
            error = GetLastError();
        } else if (!write_all(file.get(), bytes) || !FlushFileBuffers(file.get())) {
            error = GetLastError();
            // write_all can fail without setting a last error; ERROR_WRITE_FAULT then keeps the
            // failure from reading as success.
            if (error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
        }
    }
    // The handle was closed when the block ended, before the rename. MOVEFILE_WRITE_THROUGH makes
    // the call return only once the move is on the disk.
    if (error == ERROR_SUCCESS &&
        !MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error == ERROR_SUCCESS) return {};
    // The temporary file goes on every failure after it was made, and the target keeps what it
    // held.
    DeleteFileW(temporary);
    return system_message(error);
}

std::wstring choose_csv_path(HWND parent, std::u8string_view title, std::u8string_view suggested_name) {
    wchar_t path[MAX_PATH] = {};
    // Copies at most MAX_PATH - 1 characters, so the zeroed buffer always keeps its terminating
    // zero.
    to_wide(suggested_name).copy(path, MAX_PATH - 1);
    const std::wstring folder = known_folder(FOLDERID_Documents).wstring();
    const std::wstring caption = to_wide(title);
    // Pairs of name and pattern, ending in an empty pair.
    const std::wstring filter = to_wide(u8"CSV 文件 (*.csv)") + L'\0' + L"*.csv" + L'\0';
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = parent;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = caption.c_str();
    dialog.lpstrDefExt = L"csv";  // added before it asks about overwriting
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    // On OK the dialog has written the chosen path into `path`; a cancel or an error gives the
    // empty string that export_listing treats as cancelled.
    return GetSaveFileNameW(&dialog) ? std::wstring(path) : std::wstring();
}

ExportDialogs standard_export_dialogs() {
    return {
        .choose_path = [](HWND parent) { return choose_csv_path(parent, u8"导出列表", u8"试用列表.csv"); },
        .show_failure =
            [](HWND parent, const std::wstring& message) {
                MessageBoxW(parent, message.c_str(), to_wide(u8"导出列表").c_str(), MB_OK | MB_ICONWARNING);
            },
    };
}

void export_listing(HWND parent, const WindowOps& window, const ExportDialogs& dialogs) {
    const std::wstring path = dialogs.choose_path(parent);
    if (path.empty()) return;
    const std::wstring reason = save_whole_file(path, listing_csv(window));
    if (!reason.empty())
        dialogs.show_failure(parent, to_wide(u8"列表未能导出到 ") + path + to_wide(u8"。\n") + reason);
}

}  // namespace trialdesk
