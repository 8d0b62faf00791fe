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
// reported a second time.
class ListView final : public QTableView {
    Q_OBJECT

public:
    ListView(ListingModel* model, QWidget* parent);

    std::function<void()> on_left_click = [] {};

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool ending_double_click_ = false;
};

}  // namespace trialdesk
