/*
 * Builds the list's right-click menu for one row, and copies a row as tab-separated text.
 * open_list_context_menu creates a menu that deletes itself once closed, wires its four entries to
 * the row's address, the clipboard and the caller's ListMenuActions, enables each by what the row
 * holds, and pops it up without waiting.
 */
#include "shell/list_context_menu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QStringList>

#include "shell/listing_model.h"
#include "shell/qt_text.h"

namespace trialdesk {

QString row_text(const ListingModel& model, int row) {
    QStringList cells;
    for (int column = 0; column < kColumnCount; ++column) {
        QString cell = to_qstring(model.cell(row, column));
        // Tabs and line breaks inside a cell become blanks, so the pasted text stays on one line
        // with one field per column.
        for (QChar breaker : {QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')})
            cell.replace(breaker, QLatin1Char(' '));
        cells << cell;
    }
    return cells.join(QLatin1Char('\t'));
}

void open_list_context_menu(QWidget* view, const ListingModel& model, int row, const QPoint& at,
                            const ListMenuActions& actions) {
    auto* menu = new QMenu(view);
    menu->setObjectName(QStringLiteral("list_context_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);

    // The cells are read when an entry is chosen: an apply run may have
    // written the row's result meanwhile.
    const bool has_row = row >= 0 && row < model.size();
    const bool has_address = has_row && !model.cell(row, kColumnAddress).empty();
    // The model is held by pointer, not copied, so it must outlive the menu. The row is fixed when
    // the menu opens; a negative row or one past the end leaves only the export entry enabled, and
    // that only when the list has rows.
    const ListingModel* rows = &model;
    QAction* open = menu->addAction(to_qstring(u8"打开商品页面"), menu, [rows, row, open_url = actions.open_in_browser] {
        open_url(rows->cell(row, kColumnAddress));
    });
    QAction* copy_address = menu->addAction(to_qstring(u8"复制商品地址"), menu, [rows, row] {
        QGuiApplication::clipboard()->setText(to_qstring(rows->cell(row, kColumnAddress)));
    });
    QAction* copy_row = menu->addAction(to_qstring(u8"复制整行"), menu, [rows, row] {
        QGuiApplication::clipboard()->setText(row_text(*rows, row));
    });
    menu->addSeparator();
    QAction* export_all = menu->addAction(to_qstring(u8"导出列表…"), menu, actions.export_list);

    open->setEnabled(has_address);
    copy_address->setEnabled(has_address);
    copy_row->setEnabled(has_row);
    export_all->setEnabled(model.size() > 0);
    menu->popup(at);
}

}  // namespace trialdesk
