#include "shell/qt/list_view.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <utility>

#include "shell/form_layout.h"
#include "shell/qt/listing_model.h"

namespace trialdesk {

namespace {

// Cells without a focus frame of their own: the view frames the whole row,
// which stays visible also when the current cell is one of the zero-wide
// columns.
class RowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        cell.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, cell, index);
    }
};

constexpr int kRowFrameWidth = 2;

}  // namespace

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
    setTabKeyNavigation(false);  // Tab goes on to the next control, not the next cell
    setItemDelegate(new RowDelegate(this));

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

int ListView::selected_row() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListView::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && plain) {
        // Whichever cell is current: the check box belongs to the row.
        const QModelIndex box = model()->index(selected_row(), kColumnNumber);
        if (box.isValid() && !event->isAutoRepeat()) {
            const bool checked = box.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
            model()->setData(box, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        context_menu_for_selected_row();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse) {
        context_menu_for_selected_row();
        return;
    }
    // A right click arrives from the viewport, in its coordinates; the
    // press has selected the row under the pointer already.
    on_context_menu(indexAt(event->pos()).row(), event->globalPos());
}

void ListView::context_menu_for_selected_row() {
    const int row = selected_row();
    const QModelIndex cell = model()->index(row, kColumnTitle);
    if (cell.isValid()) scrollTo(cell);
    // Below the row's title, or at the top of the rows without one.
    const QPoint at = cell.isValid() ? visualRect(cell).bottomLeft() : QPoint(0, 0);
    on_context_menu(row, viewport()->mapToGlobal(at));
}

// The row frame comes and goes with the focus and the selection: the whole
// view is repainted, not only the cells that Qt knows have changed.
void ListView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update();
}

void ListView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void ListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    viewport()->update();
}

void ListView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    const int row = selected_row();
    if (!hasFocus() || row < 0) return;
    const int last = kColumnCount - 1;
    QRect frame(columnViewportPosition(0), rowViewportPosition(row),
                columnViewportPosition(last) + columnWidth(last) - columnViewportPosition(0), rowHeight(row));
    frame.adjust(kRowFrameWidth / 2, kRowFrameWidth / 2, -kRowFrameWidth / 2, -kRowFrameWidth / 2);
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Text), kRowFrameWidth, Qt::DotLine));
    painter.drawRect(frame);
}

}  // namespace trialdesk
