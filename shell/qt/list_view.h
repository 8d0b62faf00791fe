#pragma once

#include <functional>

#include <QTableView>

namespace trialdesk {

class ListingModel;

// 超级列表框1 as a report view: a column header, a check box in front of
// every row, grid lines, one whole row selected at a time, no editing in
// place, no sorting. Every left click in the rows' area, on a row, its check
// box or the empty space below the rows, is reported after the view has
// handled it, so the selection and the check box are already up to date.
// As in the form's toolkit, a click on the empty space leaves no row
// selected. A double click is one click: the release that ends it is not
// reported a second time. The right button is no click: it selects the row
// under the pointer and asks for the context menu.
//
// From the keyboard: Tab leaves the view for the next control, Space ticks
// or unticks the selected row, and the menu key or Shift+F10 asks for the
// context menu of the selected row. While the view has the focus, a frame
// runs around the whole selected row.
class ListView final : public QTableView {
    Q_OBJECT

public:
    ListView(ListingModel* model, QWidget* parent);

    std::function<void()> on_left_click = [] {};
    // The context menu for `row` (-1: none), to open at `at` on the screen.
    std::function<void(int row, const QPoint& at)> on_context_menu = [](int, const QPoint&) {};

    // The selected row, -1 when none is.
    int selected_row() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void context_menu_for_selected_row();

    bool ending_double_click_ = false;
};

}  // namespace trialdesk
