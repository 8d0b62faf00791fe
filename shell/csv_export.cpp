#include "shell/csv_export.h"

#include <algorithm>

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include "shell/form_layout.h"
#include "shell/listing_model.h"
#include "shell/qt_text.h"

namespace trialdesk {

namespace {

// Titles and the other cells come from the trial service's pages. A cell
// that a spreadsheet would take for a formula can fetch addresses or run
// commands there: one whose first character, after anything a spreadsheet
// may trim (blanks, the full-width blank, tabs, line breaks and other
// control characters), is "=", "+", "-" or "@" gets an apostrophe in front,
// which spreadsheets show as plain text; so does any cell that starts with
// a tab or a CR, whatever follows.
bool trimmed_in_front(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QString defused(const QString& text) {
    static const QString formula_starts = QStringLiteral("=+-@");
    if (!text.isEmpty() && (text.front() == QLatin1Char('\t') || text.front() == QLatin1Char('\r')))
        return QLatin1Char('\'') + text;
    for (const QChar c : text) {
        if (trimmed_in_front(c)) continue;
        if (formula_starts.contains(c)) return QLatin1Char('\'') + text;
        break;
    }
    return text;
}

// Quoted when it holds a field or line separator of RFC 4180 or one that
// spreadsheets split on besides the comma (LibreOffice's import splits on
// semicolons and tabs too unless told otherwise), or a double quote.
QString csv_field(const QString& cell) {
    static const QString needs_quotes = QStringLiteral(",;\t\"\r\n");
    const QString text = defused(cell);
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return needs_quotes.contains(c); })) return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void append_line(QByteArray& out, const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields) quoted << csv_field(field);
    out += quoted.join(QLatin1Char(',')).toUtf8();
    out += "\r\n";
}

}  // namespace

QByteArray listing_csv(const ListingModel& model) {
    QByteArray out("\xEF\xBB\xBF");
    QStringList header{to_qstring(u8"勾选")};
    for (const FormColumn& column : list_columns()) header << to_qstring(column.title);
    append_line(out, header);
    for (int row = 0; row < model.size(); ++row) {
        QStringList fields{model.checked(row) ? QStringLiteral("1") : QStringLiteral("0")};
        for (int column = 0; column < kColumnCount; ++column) fields << to_qstring(model.cell(row, column));
        append_line(out, fields);
    }
    return out;
}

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

ExportDialogs standard_export_dialogs() {
    return {
        .choose_path =
            [](QWidget* parent) {
                // The documents folder where there is one, else the home folder.
                QDir folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
                if (!folder.exists()) folder = QDir::home();
                QFileDialog dialog(parent, to_qstring(u8"导出列表"), folder.filePath(to_qstring(u8"试用列表.csv")),
                                   to_qstring(u8"CSV 文件 (*.csv)"));
                dialog.setAcceptMode(QFileDialog::AcceptSave);
                dialog.setDefaultSuffix(QStringLiteral("csv"));  // added before it asks about overwriting
                if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
                return dialog.selectedFiles().first();
            },
        .show_failure =
            [](QWidget* parent, const QString& message) {
                QMessageBox::warning(parent, to_qstring(u8"导出列表"), message);
            },
    };
}

void export_listing(QWidget* parent, const ListingModel& model, const ExportDialogs& dialogs) {
    const QString path = dialogs.choose_path(parent);
    if (path.isEmpty()) return;
    const QString reason = save_whole_file(path, listing_csv(model));
    if (!reason.isEmpty())
        dialogs.show_failure(parent, to_qstring(u8"列表未能导出到 ") + QDir::toNativeSeparators(path) +
                                         to_qstring(u8"。\n") + reason);
}

}  // namespace trialdesk
