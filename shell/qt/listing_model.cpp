/*
 * Holds every row of the list at once and tells the attached view about appended rows in batches.
 * published_ counts the rows the view knows: append stores a row and starts a single-shot 16 ms
 * timer whose timeout, or a direct publish(), announces the rows added since. rowCount and data
 * see only published rows, and changed() reports nothing for the rest, which are read whole when
 * published. Tool tips that replace a cell's own text live in a map keyed by row and column, and
 * clear() resets rows, tips, publication and the bold row together.
 */
#include "shell/qt/listing_model.h"

#include <QFont>
#include <QTextDocument>

#include "shell/form_layout.h"
#include "shell/qt/qt_text.h"

namespace trialdesk {

namespace {

// One frame at 60 Hz: rows still appear live while they stream in.
constexpr int kPublishIntervalMs = 16;

// Out-of-range reads return a reference, so they share this lasting empty text.
const GbkText kNoText;

bool valid_column(int column) {
    return column >= 0 && column < kColumnCount;
}

Qt::Alignment column_alignment(int column) {
    return (list_columns()[static_cast<std::size_t>(column)].right_aligned ? Qt::AlignRight : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

// A tool tip that looks like markup is shown as rich text: a title from a
// page ("<b>新款</b>", once its references are decoded) shows as it stands.
QString plain_tool_tip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

}  // namespace

ListingModel::ListingModel(QObject* parent) : QAbstractTableModel(parent) {
    publish_timer_.setSingleShot(true);
    publish_timer_.setInterval(kPublishIntervalMs);
    connect(&publish_timer_, &QTimer::timeout, this, &ListingModel::publish);
}

void ListingModel::append(const TextList& cells) {
    Row& row = rows_.emplace_back();
    // Cells beyond kColumnCount are dropped and missing ones stay empty.
    for (std::size_t i = 0; i < cells.size() && i < row.cells.size(); ++i) row.cells[i] = cells[i];
    // Not restarted while running, so 500 rows appended within one frame reach the view as a
    // single insertion, and a steady stream is still published every 16 ms.
    if (!publish_timer_.isActive()) publish_timer_.start();
}

const GbkText& ListingModel::cell(int row, int column) const {
    if (!valid(row) || !valid_column(column)) return kNoText;
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

void ListingModel::set_cell(int row, int column, const GbkText& text) {
    if (!valid(row) || !valid_column(column)) return;
    rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)] = text;
    // The ToolTipRole change is reported only when a set tip was dropped.
    const bool had_tip = tool_tips_.erase({row, column}) != 0;
    changed(row, column, column, Qt::DisplayRole);
    if (had_tip) changed(row, column, column, Qt::ToolTipRole);
}

void ListingModel::set_cell_tool_tip(int row, int column, const GbkText& text) {
    if (!valid(row) || !valid_column(column)) return;
    if (text.empty())
        tool_tips_.erase({row, column});
    else
        tool_tips_[{row, column}] = text;
    changed(row, column, column, Qt::ToolTipRole);
}

bool ListingModel::checked(int row) const {
    return valid(row) && rows_[static_cast<std::size_t>(row)].checked;
}

void ListingModel::set_checked(int row, bool checked) {
    if (!valid(row)) return;
    rows_[static_cast<std::size_t>(row)].checked = checked;
    changed(row, kColumnNumber, kColumnNumber, Qt::CheckStateRole);
}

void ListingModel::clear() {
    beginResetModel();
    rows_.clear();
    tool_tips_.clear();
    published_ = 0;
    row_in_progress_ = -1;
    // A pending timeout is dropped with the rows it would have announced.
    publish_timer_.stop();
    endResetModel();
}

void ListingModel::publish() {
    publish_timer_.stop();
    // Nothing appended since the last publish: no insertion is reported.
    if (published_ >= size()) return;
    // With 100 rows published and 30 appended since, rows 100 to 129 are inserted and published_
    // becomes 130.
    beginInsertRows({}, published_, size() - 1);
    published_ = size();
    endInsertRows();
}

void ListingModel::changed(int row, int first_column, int last_column, int role) {
    // Rows the view has not heard of yet are read when they are published.
    if (row >= published_) return;
    emit dataChanged(index(row, first_column), index(row, last_column), {role});
}

int ListingModel::rowCount(const QModelIndex& parent) const {
    // size() may be larger: the view counts only published rows.
    return parent.isValid() ? 0 : published_;
}

int ListingModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
    // Unpublished rows read as nothing, matching rowCount().
    if (!index.isValid() || index.row() >= published_) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return to_qstring(row.cells[static_cast<std::size_t>(index.column())]);
    case Qt::ToolTipRole:
        // Why the cell reads as it does, where the program knows; else the
        // text itself, whole, for a cell too narrow to show it.
        if (const auto tip = tool_tips_.find({index.row(), index.column()}); tip != tool_tips_.end())
            return plain_tool_tip(to_qstring(tip->second));
        return plain_tool_tip(to_qstring(row.cells[static_cast<std::size_t>(index.column())]));
    case Qt::CheckStateRole:
        // Only the number column carries the row's check box.
        if (index.column() == kColumnNumber) return row.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column_alignment(index.column()));
    case Qt::FontRole:
        // Bold on the row in progress; other rows take the view's font.
        if (index.row() != row_in_progress_) return {};
        {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
    default:
        return {};
    }
}

void ListingModel::set_row_in_progress(int row) {
    const int old = row_in_progress_;
    // A row out of range clears the mark.
    row_in_progress_ = valid(row) ? row : -1;
    if (old == row_in_progress_) return;
    // The old row and the new one change font across every column; either is skipped while
    // unpublished.
    if (old >= 0) changed(old, 0, kColumnCount - 1, Qt::FontRole);
    if (row_in_progress_ >= 0) changed(row_in_progress_, 0, kColumnCount - 1, Qt::FontRole);
}

bool ListingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The only edit the view makes: the user clicks a row's check box.
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != kColumnNumber) return false;
    set_checked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags ListingModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only the number column is user-checkable, which is what lets the view call setData.
    if (index.column() == kColumnNumber) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the column header has titles and alignment; anything else is empty.
    if (orientation != Qt::Horizontal || !valid_column(section)) return {};
    if (role == Qt::DisplayRole) return to_qstring(list_columns()[static_cast<std::size_t>(section)].title);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(column_alignment(section));
    return {};
}

}  // namespace trialdesk
