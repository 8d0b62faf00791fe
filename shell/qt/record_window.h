#pragma once

#include <functional>

#include <QAbstractTableModel>
#include <QDialog>
#include <QString>

#include "shell/record_listing.h"

class QComboBox;
class QPushButton;
class QTableView;

namespace trialdesk {

// The rows of a RecordListing for a table view; the result's tool tip is
// the reason of a network failure.
class RecordTableModel final : public QAbstractTableModel {
public:
    RecordTableModel(RecordListing& listing, QObject* parent);
    // The listing changed: every row is read again.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    RecordListing& listing_;
};

// The dialogs of the record window; tests put their own in.
struct RecordDialogs {
    // Where to export to; empty when the user cancelled.
    std::function<QString(QWidget* parent)> choose_path;
    std::function<void(QWidget* parent, const QString& message)> show_failure;
    // Whether the user wants what `question` asks.
    std::function<bool(QWidget* parent, const QString& question)> confirm;
};
RecordDialogs standard_record_dialogs();

// 申请记录: the record of applications, newest first, a filter by account,
// an export as CSV and a way to forget the record, asking first. It reads
// the record when it opens and on refresh().
class RecordWindow final : public QDialog {
public:
    RecordWindow(ApplyRecord& record, QWidget* parent);

    RecordDialogs dialogs = standard_record_dialogs();
    // Called once the record was forgotten, so that the main window's rows
    // lose their "已申请" marks.
    std::function<void()> forgotten;

    void refresh();

    QTableView* table() const { return table_; }
    QComboBox* account_filter() const { return filter_; }
    QPushButton* export_button() const { return export_; }
    QPushButton* forget_button() const { return forget_; }

private:
    void fill_filter();
    void export_csv();
    void forget();

    RecordListing listing_;
    RecordTableModel* model_ = nullptr;
    QComboBox* filter_ = nullptr;
    QTableView* table_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* forget_ = nullptr;
};

}  // namespace trialdesk
