#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace trialdesk {

class WindowOps;

// Writes `bytes` to a temporary file in the folder of `path` and moves it
// to `path` once it is whole and on the disk: `path` holds either what it
// held before or all of the new bytes, never a part. Gives the reason of a
// failure; empty when the file was written.
std::wstring save_whole_file(const std::wstring& path, std::string_view bytes);

// The system's save dialog for a CSV file, titled `title`, starting in the
// documents folder with `suggested_name`; empty when the user cancelled.
std::wstring choose_csv_path(HWND parent, std::u8string_view title, std::u8string_view suggested_name);

// The two dialogs of an export; tests put their own in.
struct ExportDialogs {
    // Where to write; empty when the user cancelled.
    std::function<std::wstring(HWND parent)> choose_path;
    std::function<void(HWND parent, const std::wstring& message)> show_failure;
};

// The system's save dialog for CSV files, and a warning message box.
ExportDialogs standard_export_dialogs();

// 导出列表…: asks where to and writes every row there as CSV (listing_csv).
// A failure shows a message and changes nothing else: an earlier file of
// that name stays as it was.
void export_listing(HWND parent, const WindowOps& window, const ExportDialogs& dialogs);

}  // namespace trialdesk
