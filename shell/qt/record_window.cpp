/*
 * Shows a RecordListing in a dialog. RecordTableModel keeps no rows of its own: it reads every
 * cell straight from the listing and is reset whenever the listing's rows change. The account
 * combo box's entry 0 stands for all accounts and entry n+1 for the listing's account n.
 * fill_filter rebuilds the box with its signals blocked and then resets the model itself. Export
 * and forgetting go through the replaceable RecordDialogs, and forgetting calls the forgotten hook
 * only after the record was cleared.
 */
#include "shell/qt/record_window.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "shell/qt/csv_export.h"
#include "shell/qt/qt_text.h"

namespace trialdesk {

RecordTableModel::RecordTableModel(RecordListing& listing, QObject* parent)
    : QAbstractTableModel(parent), listing_(listing) {}

void RecordTableModel::reload() {
    // An empty reset is enough: the model holds nothing, and views read rowCount and data from the
    // listing again afterwards.
    beginResetModel();
    endResetModel();
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : listing_.row_count();
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kRecordColumnCount;
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return to_qstring(listing_.cell(index.row(), index.column()));
    if (role == Qt::ToolTipRole) {
        // The result column's tip is the stored failure reason. Every other cell, and a result
        // without a reason, shows its own text as its tip.
        const GbkText reason = index.column() == kRecordResult ? listing_.reason(index.row()) : GbkText();
        return to_qstring(reason.empty() ? listing_.cell(index.row(), index.column()) : reason);
    }
    return {};
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal titles exist, because the vertical header is hidden; out-of-range sections
    // get nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kRecordColumnCount)
        return {};
    return to_qstring(record_column_titles()[static_cast<std::size_t>(section)]);
}

RecordDialogs standard_record_dialogs() {
    return {
        .choose_path = [](QWidget* parent) { return choose_csv_path(parent, u8"导出申请记录", u8"申请记录.csv"); },
        .show_failure =
            [](QWidget* parent, const QString& message) {
                QMessageBox::warning(parent, to_qstring(u8"申请记录"), message);
            },
        .confirm =
            [](QWidget* parent, const QString& question) {
                // No is the default button, so pressing Enter alone does not clear the record.
                return QMessageBox::question(parent, to_qstring(u8"申请记录"), question,
                                             QMessageBox::Yes | QMessageBox::No,
                                             QMessageBox::No) == QMessageBox::Yes;
            },
    };
}

// listing_ reads the record here in its own constructor, before any control exists.
RecordWindow::RecordWindow(ApplyRecord& record, QWidget* parent) : QDialog(parent), listing_(record) {
    setObjectName(QStringLiteral("record_window"));
    setWindowTitle(to_qstring(u8"申请记录"));
    resize(kRecordWindowWidth, kRecordWindowHeight);

    filter_ = new QComboBox(this);
    filter_->setObjectName(QStringLiteral("record_account_filter"));
    auto* filter_label = new QLabel(to_qstring(u8"账号："), this);
    filter_label->setBuddy(filter_);
    export_ = new QPushButton(to_qstring(u8"导出…"), this);
    forget_ = new QPushButton(to_qstring(u8"清除记录…"), this);
    auto* close = new QPushButton(to_qstring(u8"关闭"), this);

    // The model keeps a reference to listing_, a member of this dialog, which is also the model's
    // parent and so outlives it.
    model_ = new RecordTableModel(listing_, this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("record_table"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    for (int column = 0; column < kRecordColumnCount; ++column)
        table_->setColumnWidth(column, record_column_widths()[static_cast<std::size_t>(column)]);

    auto* top = new QHBoxLayout;
    top->addWidget(filter_label);
    top->addWidget(filter_, 1);
    top->addStretch(2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(export_);
    bottom->addWidget(forget_);
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table_, 1);
    layout->addLayout(bottom);

    connect(filter_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Entry 0 becomes -1, which filter_by_account takes as no filter.
        listing_.filter_by_account(index - 1);  // entry 0: every account
        model_->reload();
    });
    connect(export_, &QPushButton::clicked, this, [this] { export_csv(); });
    connect(forget_, &QPushButton::clicked, this, [this] { forget(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    fill_filter();
}

void RecordWindow::fill_filter() {
    // Without the blocker, clear() and the first addItem would change the current index and reset
    // the listing's filter to all, so setCurrentIndex below would restore entry 0 instead of the
    // chosen account.
    const QSignalBlocker quiet(filter_);
    filter_->clear();
    filter_->addItem(to_qstring(u8"全部账号"));
    for (const GbkText& account : listing_.accounts()) filter_->addItem(to_qstring(account));
    filter_->setCurrentIndex(listing_.account_filter() + 1);
    model_->reload();
    // The accounts come from every entry, so an empty list means there is nothing to forget.
    forget_->setEnabled(!listing_.accounts().empty());
}

void RecordWindow::refresh() {
    listing_.refresh();
    fill_filter();
}

void RecordWindow::export_csv() {
    const QString path = dialogs.choose_path(this);
    // An empty path means the user cancelled.
    if (path.isEmpty()) return;
    // Only the rows the current filter shows are exported, since csv() walks shown_.
    const QString reason = save_whole_file(path, QByteArray::fromStdString(listing_.csv()));
    if (!reason.isEmpty())
        dialogs.show_failure(this, to_qstring(u8"申请记录未能导出到 ") + QDir::toNativeSeparators(path) +
                                       to_qstring(u8"。\n") + reason);
}

void RecordWindow::forget() {
    if (!dialogs.confirm(this, to_qstring(RecordListing::forget_question()))) return;
    // On failure the listing keeps its rows, but the combo box and table are still refilled below.
    if (!listing_.forget())
        dialogs.show_failure(this, to_qstring(u8"申请记录未能清除。"));
    else if (forgotten)
        forgotten();
    // After a success the listing was already refreshed inside forget(), so this rebuilds the
    // combo box, the table and the forget button's state from it.
    fill_filter();
}

}  // namespace trialdesk
