#include "shell/list_view.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <utility>

#include "shell/form_layout.h"
#include "shell/listing_model.h"

namespace trialdesk {

ListView::ListView(ListingModel* model, QWidget* parent) : QTableView(parent) {
    setModel(model);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // Uniform rows: with a fixed height the view never measures its rows,
    // so 20,000 of them cost no more to lay out than 20.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 2);

    QHeaderView* columns = horizontalHeader();
    columns->setSectionsClickable(false);
    columns->setHighlightSections(false);
    columns->setSectionsMovable(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(0);  // columns 5 and 6 are zero wide
    columns->setSectionResizeMode(QHeaderView::Interactive);
    for (std::size_t i = 0; i < list_columns().size(); ++i)
        setColumnWidth(static_cast<int>(i), list_columns()[i].width);
}

void ListView::mousePressEvent(QMouseEvent* event) {
    // Qt keeps a single selection when the click hits no row.
    if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid()) clearSelection();
    QTableView::mousePressEvent(event);
}

void ListView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // The window system sends press, release, double click, release: the
    // first release has reported the click already.
    if (std::exchange(ending_double_click_, false)) return;
    on_left_click();
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ending_double_click_ = true;
    QTableView::mouseDoubleClickEvent(event);
}

}  // namespace trialdesk
