#include "shell/qt/csv_export.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>

#include "shell/csv_text.h"
#include "shell/qt/qt_text.h"

namespace trialdesk {

QString save_whole_file(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Never fall back to writing into `path` itself, where an earlier
    // export would be half overwritten by a failing one.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that a short write (a full disk) shows in what write()
    // gives: Qt's buffered flush drops that count, and commit() then renames
    // the cut-off file into place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    // Without commit() the temporary file goes with `file`.
    if (file.write(bytes) != bytes.size()) return file.errorString();
    if (!file.commit()) return file.errorString();
    return {};
}

QString choose_csv_path(QWidget* parent, std::u8string_view title, std::u8string_view suggested_name) {
    // The documents folder where there is one, else the home folder.
    QDir folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!folder.exists()) folder = QDir::home();
    QFileDialog dialog(parent, to_qstring(title), folder.filePath(to_qstring(suggested_name)),
                       to_qstring(u8"CSV 文件 (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));  // added before it asks about overwriting
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

ExportDialogs standard_export_dialogs() {
    return {
        .choose_path = [](QWidget* parent) { return choose_csv_path(parent, u8"导出列表", u8"试用列表.csv"); },
        .show_failure =
            [](QWidget* parent, const QString& message) {
                QMessageBox::warning(parent, to_qstring(u8"导出列表"), message);
            },
    };
}

void export_listing(QWidget* parent, const WindowOps& window, const ExportDialogs& dialogs) {
    const QString path = dialogs.choose_path(parent);
    if (path.isEmpty()) return;
    const QString reason = save_whole_file(path, QByteArray::fromStdString(listing_csv(window)));
    if (!reason.isEmpty())
        dialogs.show_failure(parent, to_qstring(u8"列表未能导出到 ") + QDir::toNativeSeparators(path) +
                                         to_qstring(u8"。\n") + reason);
}

}  // namespace trialdesk
