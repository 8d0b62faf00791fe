/*
 * Builds a fresh context menu on each call and shows it without waiting: three row entries whose
 * handlers read the row's cells only when chosen, then a separator and the two list-wide entries
 * handed in through ListMenuActions.
 */
#include "shell/qt/list_context_menu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "shell/csv_text.h"
#include "shell/qt/qt_text.h"

namespace trialdesk {

void open_list_context_menu(QWidget* view, const WindowOps& rows, int row, const QPoint& at,
                            const ListMenuActions& actions) {
    auto* menu = new QMenu(view);
    menu->setObjectName(QStringLiteral("list_context_menu"));
    // Closing deletes the menu, with its actions and their captured handlers.
    menu->setAttribute(Qt::WA_DeleteOnClose);

    // The cells are read when an entry is chosen: an apply run may have
    // written the row's result meanwhile.
    const bool has_row = row >= 0 && row < rows.row_count();
    const bool has_address = has_row && !rows.cell_text(row, kColumnAddress).empty();
    // The handlers keep this pointer, so `rows` must outlive the shown menu.
    const WindowOps* list = &rows;
    QAction* open = menu->addAction(to_qstring(u8"打开商品页面"), menu, [list, row, open_url = actions.open_in_browser] {
        open_url(list->cell_text(row, kColumnAddress));
    });
    QAction* copy_address = menu->addAction(to_qstring(u8"复制商品地址"), menu, [list, row] {
        QGuiApplication::clipboard()->setText(to_qstring(list->cell_text(row, kColumnAddress)));
    });
    QAction* copy_row = menu->addAction(to_qstring(u8"复制整行"), menu, [list, row] {
        QGuiApplication::clipboard()->setText(QString::fromStdString(row_text(*list, row)));
    });
    menu->addSeparator();
    QAction* export_all = menu->addAction(to_qstring(u8"导出列表…"), menu, actions.export_list);
    menu->addAction(to_qstring(u8"申请记录…"), menu, actions.show_record);

    open->setEnabled(has_address);
    copy_address->setEnabled(has_address);
    copy_row->setEnabled(has_row);
    // Enabled states come from the list as it is when the menu opens.
    export_all->setEnabled(rows.row_count() > 0);
    menu->popup(at);
}

}  // namespace trialdesk
