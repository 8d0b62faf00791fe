#pragma once

#include <functional>
#include <string_view>

#include <QByteArray>
#include <QString>

class QWidget;

namespace trialdesk {

class WindowOps;

// Writes `bytes` to a temporary file in the folder of `path` and renames it
// to `path` once it is whole: `path` holds either what it held before or all
// of the new bytes, never a part. Gives the reason of a failure; empty when
// the file was written.
QString save_whole_file(const QString& path, const QByteArray& bytes);

// The system's save dialog for a CSV file, titled `title`, starting in the
// documents folder with `suggested_name`; empty when the user cancelled.
QString choose_csv_path(QWidget* parent, std::u8string_view title, std::u8string_view suggested_name);

// The two dialogs of an export; tests put their own in.
struct ExportDialogs {
    // Where to write; empty when the user cancelled.
    std::function<QString(QWidget* parent)> choose_path;
    std::function<void(QWidget* parent, const QString& message)> show_failure;
};

// A save dialog for CSV files, and a warning message box.
ExportDialogs standard_export_dialogs();

// 导出列表…: asks where to and writes every row there as CSV (listing_csv).
// A failure shows a message and changes nothing else: an earlier file of
// that name stays as it was.
void export_listing(QWidget* parent, const WindowOps& window, const ExportDialogs& dialogs);

}  // namespace trialdesk
