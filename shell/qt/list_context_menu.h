#pragma once

#include <functional>

#include <QPoint>
#include <QString>

#include "text/gbk_text.h"

class QWidget;

namespace trialdesk {

class WindowOps;

// What the list's context menu hands on beyond the clipboard.
struct ListMenuActions {
    std::function<void(const GbkText& url)> open_in_browser;
    std::function<void()> export_list;
    std::function<void()> show_record;
};

// Opens the context menu of 超级列表框1 at `at` (screen coordinates) and
// returns while it shows. 打开商品页面, 复制商品地址 and 复制整行 act on
// `row` (-1: none, and they are disabled), the first two only when the row
// names a trial address; 导出列表… acts on the whole list, when it holds a
// row; 申请记录… opens the record of applications, always. The menu belongs
// to `view` and goes when it closes.
void open_list_context_menu(QWidget* view, const WindowOps& rows, int row, const QPoint& at,
                            const ListMenuActions& actions);

}  // namespace trialdesk
