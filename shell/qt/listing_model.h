#pragma once

#include <array>
#include <map>
#include <utility>
#include <vector>

#include <QAbstractTableModel>
#include <QTimer>

#include "service/window_ops.h"

namespace trialdesk {

// The rows of 超级列表框1: a check box and eight GBK cells each.
//
// Every row is stored at once, so the window operations read what was just
// written. The view, though, learns of appended rows in batches, at most
// once a frame: a shown table re-lays and repaints after every insertion it
// is told about, which would cap collection at a few hundred rows a second.
// rowCount() gives the rows the view has been told about.
class ListingModel final : public QAbstractTableModel {
public:
    explicit ListingModel(QObject* parent = nullptr);

    // Window operations; rows and columns out of range read as empty and
    // unchecked, and writing to them does nothing.
    int size() const { return static_cast<int>(rows_.size()); }
    void append(const TextList& cells);
    const GbkText& cell(int row, int column) const;
    // A new text of a cell takes its tool tip away.
    void set_cell(int row, int column, const GbkText& text);
    // Shown for the cell in place of its own text; empty for none.
    void set_cell_tool_tip(int row, int column, const GbkText& text);
    bool checked(int row) const;
    void set_checked(int row, bool checked);
    void clear();
    // The row being applied for, shown in bold; -1 (or a row that does not
    // exist): none.
    void set_row_in_progress(int row);
    int row_in_progress() const { return row_in_progress_; }
    // Tells the view about the rows appended since it last heard, now.
    void publish();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        bool checked = false;
        std::array<GbkText, kColumnCount> cells;
    };

    bool valid(int row) const { return row >= 0 && row < size(); }
    void changed(int row, int first_column, int last_column, int role);

    std::vector<Row> rows_;
    // By row and column. Few cells have one (the apply run's failures), so
    // they live beside the rows rather than in each.
    std::map<std::pair<int, int>, GbkText> tool_tips_;
    int published_ = 0;
    int row_in_progress_ = -1;
    QTimer publish_timer_;
};

}  // namespace trialdesk
