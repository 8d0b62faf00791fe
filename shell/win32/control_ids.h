#pragma once

#include "service/controls.h"

namespace trialdesk {

// Every control's Win32 control ID (GetDlgCtrlID, GetDlgItem): its place
// in the form's list of controls (service/controls.h) plus a fixed base,
// so that UI automation and tests can find each control by a stable number.
// 超级列表框1 is 1000, 分组框6 1001, and so on in that order; 图片框_商品图片
// is the last.
inline constexpr int kControlIdBase = 1000;

constexpr int control_id(Control control) {
    return kControlIdBase + static_cast<int>(control);
}

// The entries of the list's context menu.
enum ListMenuEntry : int {
    kMenuOpenPage = 1,
    kMenuCopyAddress,
    kMenuCopyRow,
    kMenuExportList,
    kMenuShowRecord,
};

}  // namespace trialdesk
