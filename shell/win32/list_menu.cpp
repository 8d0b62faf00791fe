/*
 * Builds the list's context menu and enables each entry from the row and its address cell. The
 * system pop-up menu, or an injected chooser, then picks an entry. Opening the page, exporting and
 * showing the record go through the caller's callbacks, and the two copy entries write straight to
 * the clipboard.
 */
#include "shell/win32/list_menu.h"

#include "shell/csv_text.h"
#include "shell/win32/clipboard.h"
#include "shell/win32/control_ids.h"
#include "shell/win32/handles.h"
#include "shell/win32/wide_text.h"

namespace trialdesk {

namespace {

// Each entry's ListMenuEntry value is its command ID, which is what TPM_RETURNCMD hands back.
void add_entry(HMENU menu, ListMenuEntry entry, std::u8string_view caption, bool enabled) {
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), static_cast<UINT_PTR>(entry),
                to_wide(caption).c_str());
}

// With TPM_RETURNCMD the call returns the chosen ID, or 0 when the menu is dismissed, instead of
// posting WM_COMMAND; TPM_NONOTIFY keeps the owner from receiving the menu's notifications.
int track_menu(HWND owner, HMENU menu, POINT at) {
    return static_cast<int>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
}

}  // namespace

void run_list_menu(HWND owner, const WindowOps& rows, int row, POINT at, const ListMenuActions& actions) {
    const bool has_row = row >= 0 && row < rows.row_count();
    const bool has_address = has_row && !rows.cell_text(row, kColumnAddress).empty();
    OwnedMenu menu(CreatePopupMenu());
    if (!menu) return;
    add_entry(menu.get(), kMenuOpenPage, u8"打开商品页面", has_address);
    add_entry(menu.get(), kMenuCopyAddress, u8"复制商品地址", has_address);
    add_entry(menu.get(), kMenuCopyRow, u8"复制整行", has_row);
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    add_entry(menu.get(), kMenuExportList, u8"导出列表…", rows.row_count() > 0);
    add_entry(menu.get(), kMenuShowRecord, u8"申请记录…", true);

    const int chosen = actions.choose_entry ? actions.choose_entry(menu.get(), at) : track_menu(owner, menu.get(), at);
    // A chooser may pick what the user could not: only enabled entries act.
    const UINT state = GetMenuState(menu.get(), static_cast<UINT>(chosen), MF_BYCOMMAND);
    // GetMenuState gives -1 for an ID the menu lacks, so a chooser's zero or unknown answer does
    // nothing, and so does a greyed entry.
    if (chosen <= 0 || state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED))) return;
    switch (chosen) {
    case kMenuOpenPage:
        actions.open_in_browser(rows.cell_text(row, kColumnAddress));
        break;
    case kMenuCopyAddress:
        put_on_clipboard(owner, to_wide(rows.cell_text(row, kColumnAddress)));
        break;
    case kMenuCopyRow:
        put_on_clipboard(owner, utf8_to_wide(row_text(rows, row)));
        break;
    case kMenuExportList:
        actions.export_list();
        break;
    case kMenuShowRecord:
        actions.show_record();
        break;
    default:
        break;
    }
}

}  // namespace trialdesk
