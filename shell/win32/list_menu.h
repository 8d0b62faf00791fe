#pragma once

#include <windows.h>

#include <functional>

#include "service/window_ops.h"

namespace trialdesk {

struct ListMenuActions {
    std::function<void(const GbkText& url)> open_in_browser;
    std::function<void()> export_list;
    std::function<void()> show_record;
    // Shows the menu at a screen point and gives the chosen entry
    // (ListMenuEntry), 0 when none; empty: the system's pop-up menu.
    std::function<int(HMENU menu, POINT at)> choose_entry;
};

// The list's context menu for `row` (-1: none) at a screen point: 打开商品页面
// and 复制商品地址 for a row with an address, 复制整行 for a row, 导出列表… for
// a list with rows, and 申请记录… always; then what the chosen entry does.
// The cells are read when an entry is chosen: an apply run may have written
// the row's result meanwhile.
void run_list_menu(HWND owner, const WindowOps& rows, int row, POINT at, const ListMenuActions& actions);

}  // namespace trialdesk
