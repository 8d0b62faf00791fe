#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

class QWidget;

namespace trialdesk {

class ListingModel;

// The list as a CSV file that spreadsheet programs open with the Chinese
// intact: UTF-8 behind a byte-order mark; a header row of "勾选" (the check
// box, "1" or "0") and the eight column titles; then every row. A field
// holding a comma, a semicolon, a tab, a double quote or a line break is put
// in double quotes, a quote inside doubled; lines end in CR LF (RFC 4180).
// A cell that a spreadsheet would run as a formula ("=", "+", "-", "@" first
// once leading blanks, line breaks and control characters are trimmed, or
// a tab or CR first) is written with an apostrophe in front.
QByteArray listing_csv(const ListingModel& model);

// Writes `bytes` to a temporary file in the folder of `path` and renames it
// to `path` once it is whole: `path` holds either what it held before or all
// of the new bytes, never a part. Gives the reason of a failure; empty when
// the file was written.
QString save_whole_file(const QString& path, const QByteArray& bytes);

// The two dialogs of an export; tests put their own in.
struct ExportDialogs {
    // Where to write; empty when the user cancelled.
    std::function<QString(QWidget* parent)> choose_path;
    std::function<void(QWidget* parent, const QString& message)> show_failure;
};

// A save dialog for CSV files, and a warning message box.
ExportDialogs standard_export_dialogs();

// 导出列表…: asks where to and writes every row there. A failure shows a
// message and changes nothing else: an earlier file of that name stays as
// it was.
void export_listing(QWidget* parent, const ListingModel& model, const ExportDialogs& dialogs);

}  // namespace trialdesk
