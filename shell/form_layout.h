#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "service/controls.h"
#include "text/gbk_text.h"

namespace trialdesk {

// The main window's form as data: the window builds every control from
// these tables, so the look of the form is read here, not in widget code.

enum class ControlKind {
    list_view,
    group_box,
    push_button,
    label,
    edit_box,
    check_box,
    radio_button,
    combo_box,
    picture_box,
    status_bar,
};

// Extra properties of a control, combined with |.
enum ControlFlag : unsigned {
    kPlain = 0,
    kChecked = 1u << 0,        // check box or radio button starts checked
    kIntegerInput = 1u << 1,   // edit box takes only digits and "-"
    kCentred = 1u << 2,        // edit box text centred
    kPassword = 1u << 3,       // edit box shows "*" for every character
    kHidden = 1u << 4,         // never shown
    kRedText = 1u << 5,
    kBlueText = 1u << 6,
    kCaptionFont = 1u << 7,    // the detail panel's 12-pixel caption font
    kOverCaptionGap = 1u << 8, // edit box sits over the blank gap in `buddy`'s caption
};

struct FormControl {
    Control control;
    ControlKind kind;
    std::optional<Control> parent;  // the group box it sits in; none: the window
    int x, y, width, height;        // within the parent
    std::u8string_view text;        // caption, title or initial text
    unsigned flags = kPlain;
    // Combo boxes: the entries, the first one selected; unused ones empty.
    std::array<std::u8string_view, 3> entries{};
    // The control whose caption names this one for screen readers (edit
    // boxes and the caption-less sort radio buttons).
    std::optional<Control> buddy{};
    // A name for screen readers where no caption beside it says it.
    std::u8string_view accessible_name{};
};

struct FormColumn {
    std::u8string_view title;
    int width;
    bool right_aligned;
};

struct FormStatusPart {
    int right_edge;  // -1: to the end of the bar
    std::u8string_view text;
};

// Every control of the window, parents before their children, in the tab
// order of the form.
std::span<const FormControl> form_controls();
const FormControl& form_control(Control control);

// 超级列表框1's eight columns.
std::span<const FormColumn> list_columns();

// 状态条1's three parts.
std::span<const FormStatusPart> status_parts();

// The runs' progress bar, shown while a run is under way inside the status
// bar, over the empty right end of its last part (whose text stays in
// view): from the bar's left edge and top, in the form's pixels.
struct FormRect {
    int left;
    int top;
    int width;
    int height;
};
inline constexpr FormRect kProgressBarPlace{455, 3, 218, 16};

// The controls that Tab walks through, in reading order: down the right
// column, then the buttons under it, then the list, which Tab leaves again.
std::span<const Control> tab_order();

// The window's title: the program's name and the publisher's host, without
// "http://".
GbkText window_title(const GbkText& publisher_home_url);

// The window's client area.
inline constexpr int kClientWidth = 677;
inline constexpr int kClientHeight = 605;  // down to the bottom of 状态条1

}  // namespace trialdesk
