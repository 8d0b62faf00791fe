#include "shell/win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string_view>

#include "shell/form_layout.h"
#include "shell/window_handlers.h"
#include "shell/win32/control_factory.h"
#include "shell/win32/control_ids.h"
#include "shell/win32/dpi_scale.h"
#include "shell/win32/form_font.h"
#include "shell/win32/list_menu.h"
#include "shell/win32/picture_box.h"
#include "shell/win32/wide_text.h"
#include "shell/win32/window_class.h"

namespace trialdesk {

namespace {

constexpr wchar_t kWindowClass[] = L"TrialDeskWindow";
// A fixed frame with a minimise box and no maximise box.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

constexpr int kCaptionlessRadioWidth = 16;

constexpr Control kSortRadios[] = {Control::单选框_最新, Control::单选框_价格, Control::单选框_人气,
                                   Control::单选框_份数, Control::单选框_剩余份数};

std::wstring window_text(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return text;
}

bool is_push_button(HWND control) {
    wchar_t name[16] = {};
    GetClassNameW(control, name, static_cast<int>(std::size(name)));
    return std::wstring_view(name) == WC_BUTTONW &&
           (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON;
}

// The group boxes whose radio buttons exclude each other: each is one
// group for the arrow keys, its combo boxes inside it.
bool holds_radio_buttons(Control group) {
    return group == Control::分组框3 || group == Control::分组框2 || group == Control::分组框1;
}

// Where a control sits in the window's client area at 96 dpi: the form
// gives the places of the controls inside a group box within the box.
RECT form_place(const FormControl& entry) {
    int x = entry.x;
    int y = entry.y;
    if (entry.parent) {
        const FormControl& group = form_control(*entry.parent);
        x += group.x;
        y += group.y;
    }
    return {x, y, x + entry.width, y + entry.height};
}

RECT scaled(const RECT& place, FormScale scale) {
    return {scale.apply(place.left), scale.apply(place.top), scale.apply(place.right), scale.apply(place.bottom)};
}

// What the frame adds around the client area, as the window has it now: on
// a change of density the system has drawn it for the new one already.
SIZE frame_extra(HWND window) {
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    return {(outer.right - outer.left) - client.right, (outer.bottom - outer.top) - client.bottom};
}

// The progress bar draws its window text over itself, as the status
// bar's own texts are drawn: a bar alone tells no numbers.
LRESULT CALLBACK draw_progress_text(HWND bar, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR) {
    const LRESULT result = DefSubclassProc(bar, message, wparam, lparam);
    if (message == WM_PAINT || message == WM_PRINTCLIENT) {
        const int length = GetWindowTextLengthW(bar);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(bar, text.data(), length + 1)));
        HDC dc = message == WM_PRINTCLIENT ? reinterpret_cast<HDC>(wparam) : GetDC(bar);
        RECT area{};
        GetClientRect(bar, &area);
        const HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0)));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old_font);
        if (message != WM_PRINTCLIENT) ReleaseDC(bar, dc);
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(bar, &draw_progress_text, 0);
    }
    return result;
}

int text_width(HDC dc, std::wstring_view text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

}  // namespace

MainWindow::MainWindow(const GbkText& publisher_home_url) {
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    register_window_class(kWindowClass, true);
    window_.reset(CreateWindowExW(0, kWindowClass, to_wide(window_title(publisher_home_url)).c_str(), kWindowStyle,
                                  CW_USEDEFAULT, CW_USEDEFAULT, kClientWidth, kClientHeight, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    SetWindowLongPtrW(handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindow::window_procedure));
    const auto columns = list_columns();
    for (std::size_t i = 0; i < columns.size(); ++i) column_widths_[i] = columns[i].width;
    build_controls();
    add_tool_tips();
    fit_to_monitor(MonitorFromWindow(handle(), MONITOR_DEFAULTTOPRIMARY), GetDpiForWindow(handle()), std::nullopt);
}

MainWindow::~MainWindow() {
    if (HWND window = handle()) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

void MainWindow::build_controls() {
    // Created in the order Tab walks them, which is the order of the
    // children: the dialog keys follow it. Then the rest of the form.
    std::array<bool, std::size(kAllControls)> made{};
    std::optional<Control> previous_group;
    const auto make = [&](const FormControl& entry) {
        const auto index = static_cast<std::size_t>(entry.control);
        if (made[index]) return;
        made[index] = true;
        // Inside a group box of radio buttons, the first control starts the
        // group; every other control is a group of its own.
        const bool in_radio_group = entry.parent && holds_radio_buttons(*entry.parent);
        const bool starts_group = !in_radio_group || previous_group != entry.parent;
        previous_group = in_radio_group ? entry.parent : std::nullopt;
        if (entry.kind == ControlKind::list_view) {
            list_ = std::make_unique<ListingView>(handle(), control_id(entry.control));
            controls_[index] = list_->handle();
        } else if (entry.kind == ControlKind::status_bar) {
            controls_[index] = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, handle(),
                                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id(entry.control))),
                                               nullptr, nullptr);
        } else {
            controls_[index] = create_form_control(entry, handle(), starts_group);
        }
    };
    // The group boxes last, below everything: they hold other controls.
    for (Control control : tab_order()) make(form_control(control));
    for (const FormControl& entry : form_controls())
        if (entry.kind != ControlKind::group_box) make(entry);
    for (const FormControl& entry : form_controls()) make(entry);

    // The runs' progress bar, inside the status bar; shown while a run is
    // under way.
    progress_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0, status_bar(), nullptr,
                                nullptr, nullptr);
    SetWindowSubclass(progress_, &draw_progress_text, 0, 0);

    // The parts exist before their texts; lay_out gives them their places.
    const auto parts = status_parts();
    std::array<int, 3> edges{1, 2, -1};
    SendMessageW(status_bar(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (std::size_t i = 0; i < parts.size(); ++i)
        set_part_text(static_cast<int>(i), gbk(parts[i].text));
}

void MainWindow::fit_to_monitor(HMONITOR monitor, unsigned dpi, std::optional<ScreenPoint> wanted) {
    if (dpi == 0) dpi = kFormDpi;
    const RECT work = work_area_of(monitor);
    const SIZE frame = frame_extra(handle());
    const FormFit fit = fit_form({.work_area = {work.left, work.top, work.right - work.left, work.bottom - work.top},
                                  .density = {static_cast<int>(dpi), static_cast<int>(kFormDpi)},
                                  .form_width = kClientWidth,
                                  .form_height = kClientHeight,
                                  .frame_width = frame.cx,
                                  .frame_height = frame.cy,
                                  .wanted = wanted});
    // The columns keep their widths in the form's pixels, the user's own too.
    std::array<int, kColumnCount> widths{};
    for (int i = 0; i < kColumnCount; ++i) widths[static_cast<std::size_t>(i)] = column_width(i);
    dpi_ = dpi;
    scale_ = fit.scale;
    // The size first (WM_GETMINMAXINFO allows the new scale's): the status
    // bar places itself along the bottom edge.
    SetWindowPos(handle(), nullptr, fit.window.left, fit.window.top, fit.window.width, fit.window.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    lay_out(widths);
}

void MainWindow::lay_out(const std::array<int, kColumnCount>& column_widths) {
    font_ = form_font(scale_.apply(kFormFontPixels));
    bold_font_ = form_font(scale_.apply(kFormFontPixels), FW_BOLD);

    for (const FormControl& entry : form_controls()) {
        HWND child = control(entry.control);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        if (entry.kind == ControlKind::status_bar) continue;
        RECT place = scaled(form_place(entry), scale_);
        // A drop-down list's height is that of the list that drops down.
        if (entry.kind == ControlKind::combo_box) place.bottom += scale_.apply(entry.height * 4);
        // A radio button without a caption is as wide as its circle (the
        // system's, at the monitor's density), so that it does not reach
        // under the combo box beside it.
        if (entry.kind == ControlKind::radio_button && entry.text.empty())
            place.right = std::min<LONG>(place.right, place.left + scale_for_dpi(kCaptionlessRadioWidth, dpi_));
        MoveWindow(child, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
    }

    // The edit boxes that lie over the five-blank gap of a caption: over
    // the middle of the gap as this font draws it, never narrower than the
    // form made them.
    HDC dc = GetDC(handle());
    HGDIOBJ old_font = SelectObject(dc, font_.get());
    for (const FormControl& entry : form_controls()) {
        if (!(entry.flags & kOverCaptionGap) || !entry.buddy) continue;
        const FormControl& captioned = form_control(*entry.buddy);
        const std::wstring caption = to_wide(captioned.text);
        const auto gap_start = caption.find(L"     ");
        if (gap_start == std::wstring::npos) continue;
        // A check box's caption starts after its box and a small gap.
        const int text_left = captioned.kind == ControlKind::check_box
                                  ? GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi_) + scale_for_dpi(3, dpi_)
                                  : 0;
        const int gap_left = text_left + text_width(dc, std::wstring_view(caption).substr(0, gap_start));
        const int gap_width = text_width(dc, L"     ");
        const RECT captioned_place = scaled(form_place(captioned), scale_);
        RECT place = scaled(form_place(entry), scale_);
        const int width = std::max<int>(place.right - place.left, gap_width);
        const int left = captioned_place.left + gap_left + (gap_width - width) / 2;
        MoveWindow(control(entry.control), left, place.top, width, place.bottom - place.top, FALSE);
        // Above the caption it lies over (Tab does not follow the order of
        // the children: pre_translate walks the form's tab order).
        SetWindowPos(control(entry.control), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    SelectObject(dc, old_font);
    ReleaseDC(handle(), dc);

    for (int i = 0; i < kColumnCount; ++i) set_column_width(i, column_widths[static_cast<std::size_t>(i)]);

    // The status bar places itself along the bottom edge.
    SendMessageW(status_bar(), WM_SIZE, 0, 0);
    const auto parts = status_parts();
    std::array<int, 3> edges{};
    for (std::size_t i = 0; i < edges.size(); ++i)
        edges[i] = parts[i].right_edge < 0 ? -1 : scale_.apply(parts[i].right_edge);
    SendMessageW(status_bar(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    place_status_part_tips();
    SendMessageW(progress_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    MoveWindow(progress_, scale_.apply(kProgressBarPlace.left), scale_.apply(kProgressBarPlace.top),
               scale_.apply(kProgressBarPlace.width), scale_.apply(kProgressBarPlace.height), FALSE);
    InvalidateRect(handle(), nullptr, TRUE);
}

SIZE MainWindow::frame_size() const {
    const SIZE frame = frame_extra(handle());
    return {scale_.apply(kClientWidth) + frame.cx, scale_.apply(kClientHeight) + frame.cy};
}

void MainWindow::show() {
    POINT pointer{};
    GetCursorPos(&pointer);
    HMONITOR monitor = MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
    // Onto that monitor first, so that the window has its density.
    const RECT work = work_area_of(monitor);
    SetWindowPos(handle(), nullptr, work.left, work.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    fit_to_monitor(monitor, GetDpiForWindow(handle()), std::nullopt);
    ShowWindow(handle(), SW_SHOW);
    UpdateWindow(handle());
}

bool MainWindow::pre_translate(MSG& message) {
    if (!handle() || (message.hwnd != handle() && !IsChild(handle(), message.hwnd))) return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_MENU) >= 0) {
        move_focus_by_tab(GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    // The menu key and Shift+F10 open the list's menu for its selected row.
    const bool key_down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool key_up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    const bool menu_key = message.wParam == VK_APPS || (message.wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0);
    if ((key_down || key_up) && menu_key && GetFocus() == list_->handle()) {
        if (key_down) on_context_menu(list_->handle(), {-1, -1});
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        const bool modified = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
        const bool repeated = (message.lParam & (1 << 30)) != 0;
        HWND focus = GetFocus();
        if (!modified && focus == control(Control::编辑框_用户名)) {
            SetFocus(control(Control::编辑框_密码));
            return true;
        }
        if (!modified && focus == control(Control::编辑框_密码)) {
            if (!repeated) hooks.login_clicked();
            return true;
        }
        // A held key presses once: each press of a toggle turns it.
        if (!modified && focus && is_push_button(focus)) {
            if (!repeated) SendMessageW(focus, BM_CLICK, 0, 0);
            return true;
        }
    }
    return IsDialogMessageW(handle(), &message) != FALSE;
}

void MainWindow::move_focus_by_tab(bool backwards) {
    const auto order = tab_order();
    const auto count = static_cast<int>(order.size());
    HWND focus = GetFocus();
    // A combo box's focus may sit in a part of its own.
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (HWND candidate = control(order[static_cast<std::size_t>(i)]);
            candidate == focus || IsChild(candidate, focus))
            at = i;
    for (int step = 1; step <= count; ++step) {
        const int next = ((at < 0 ? (backwards ? 0 : -1) : at) + (backwards ? -step : step) % count + count) % count;
        HWND candidate = control(order[static_cast<std::size_t>(next)]);
        if (!IsWindowEnabled(candidate) || !IsWindowVisible(candidate)) continue;
        SetFocus(candidate);
        // As the dialog keys do: a box reached by Tab has its text selected.
        if (form_control(order[static_cast<std::size_t>(next)]).kind == ControlKind::edit_box)
            SendMessageW(candidate, EM_SETSEL, 0, -1);
        return;
    }
}

LRESULT CALLBACK MainWindow::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    return self->handle_message(message, wparam, lparam);
}

LRESULT MainWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        if (lparam != 0) on_command(LOWORD(wparam), HIWORD(wparam));
        return 0;
    case WM_NOTIFY:
        return on_notify(*reinterpret_cast<const NMHDR*>(lparam));
    case WM_CONTEXTMENU:
        on_context_menu(reinterpret_cast<HWND>(wparam), {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        return 0;
    case WM_CTLCOLORSTATIC:
        if (HBRUSH brush = label_colours(reinterpret_cast<HWND>(lparam), reinterpret_cast<HDC>(wparam)))
            return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_ACTIVATE:
        // The focus comes back to the control that had it, not the frame.
        if (LOWORD(wparam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus && IsChild(handle(), focus)) focused_ = focus;
        } else if (focused_ && IsWindow(focused_)) {
            SetFocus(focused_);
            return 0;
        }
        break;
    case WM_GETMINMAXINFO: {
        // The form's size also where it is larger than the screen (a
        // dense monitor of few pixels): the system would cut it to the
        // screen.
        const SIZE frame = frame_size();
        auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
        limits->ptMaxTrackSize.x = std::max<LONG>(limits->ptMaxTrackSize.x, frame.cx);
        limits->ptMaxTrackSize.y = std::max<LONG>(limits->ptMaxTrackSize.y, frame.cy);
        return 0;
    }
    case WM_DPICHANGED: {
        // The system's rectangle is the form at the new density; on a small
        // monitor that may be too large for it, so the form is fitted to
        // the monitor the rectangle lies on, from its top-left corner.
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        fit_to_monitor(MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST), HIWORD(wparam),
                       ScreenPoint{suggested->left, suggested->top});
        return 0;
    }
    case WM_CLOSE:
        on_close();
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(handle(), GWLP_USERDATA, 0);
        (void)window_.release();  // gone already
        hooks.destroyed();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(handle(), message, wparam, lparam);
}

void MainWindow::on_command(int id, int code) {
    const int index = id - kControlIdBase;
    if (index < 0 || index >= static_cast<int>(std::size(kAllControls))) return;
    const Control which = kAllControls[index];
    const FormControl& entry = form_control(which);
    if (code == BN_CLICKED && entry.kind == ControlKind::push_button) {
        switch (which) {
        case Control::按钮_登陆: hooks.login_clicked(); break;
        case Control::按钮_采集: hooks.collect_clicked(); break;
        case Control::按钮_开始申请: hooks.apply_clicked(); break;
        case Control::按钮_全选: toggle_select_all(*this); break;
        case Control::按钮_清空列表: clear_list(*this); break;
        default: break;
        }
    } else if (code == BN_CLICKED && entry.kind == ControlKind::radio_button) {
        set_checked(which, true);  // its group mates off, also where the dialog keys did not reach them
        if (std::find(std::begin(kSortRadios), std::end(kSortRadios), which) != std::end(kSortRadios))
            sort_interlock(*this, which);
    } else if (code == EN_KILLFOCUS) {
        // The box shows the start of its text again, then keeps its bounds.
        SendMessageW(control(which), EM_SETSEL, 0, 0);
        SendMessageW(control(which), EM_SCROLLCARET, 0, 0);
        if (which == Control::编辑框_页数) clamp_page_limit(*this);
        if (which == Control::编辑框_间隔) clamp_interval(*this);
    } else if (code == STN_CLICKED && which == Control::标签_商品详情) {
        hooks.item_page_pressed();
    }
}

LRESULT MainWindow::on_notify(const NMHDR& header) {
    if (header.hwndFrom == list_->handle()) {
        // A left click anywhere in the rows: on a row, its check box or the
        // empty space below. The second click of a double click comes as
        // NM_DBLCLK: a double click is one click. A click on a row's check
        // box ticks it without selecting it: it is made the current row
        // first, so that the panel shows the trial ticked.
        if (header.code == NM_CLICK) {
            list_->select_row(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
            hooks.list_clicked();
        }
        if (header.code == NM_CUSTOMDRAW)
            return paint_list_item(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
    }
    return 0;
}

LRESULT MainWindow::paint_list_item(NMLVCUSTOMDRAW& draw) {
    // The row being applied for is drawn in bold.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return row_in_progress_ >= 0 ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && static_cast<int>(draw.nmcd.dwItemSpec) == row_in_progress_) {
        SelectObject(draw.nmcd.hdc, bold_font_.get());
        return CDRF_NEWFONT;
    }
    return CDRF_DODEFAULT;
}

void MainWindow::on_context_menu(HWND source, POINT at) {
    if (source != list_->handle()) return;
    int row = -1;
    if (at.x == -1 && at.y == -1) {
        // The menu key or Shift+F10: the selected row's menu, at the row.
        row = list_->selected_row();
        RECT place{LVIR_BOUNDS, 0, 0, 0};
        if (row < 0 || !SendMessageW(source, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&place)))
            GetClientRect(source, &place);
        at = {place.left + scale_.apply(8), place.bottom};
        ClientToScreen(source, &at);
    } else {
        LVHITTESTINFO hit{};
        hit.pt = at;
        ScreenToClient(source, &hit.pt);
        row = static_cast<int>(SendMessageW(source, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    }
    run_list_menu(handle(), *this, row, at,
                  {.open_in_browser = [this](const GbkText& url) { hooks.open_in_browser(url); },
                   .export_list = [this] { export_listing(handle(), *this, export_dialogs); },
                   .show_record = [this] { hooks.show_record(); },
                   .choose_entry = choose_menu_entry});
}

void MainWindow::on_close() {
    hooks.store_choices();
    hooks.closing();
    DestroyWindow(handle());
}

HBRUSH MainWindow::label_colours(HWND child, HDC dc) const {
    const int index = GetDlgCtrlID(child) - kControlIdBase;
    if (index < 0 || index >= static_cast<int>(std::size(kAllControls))) return nullptr;
    const unsigned flags = form_control(kAllControls[index]).flags;
    if (!(flags & (kRedText | kBlueText))) return nullptr;
    SetTextColor(dc, (flags & kRedText) ? RGB(0xff, 0, 0) : RGB(0, 0, 0xff));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

void MainWindow::add_tool_tips() {
    tool_tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle(), nullptr,
                                 nullptr, nullptr);
    SendMessageW(tool_tips_, TTM_SETMAXTIPWIDTH, 0, 400);  // long reasons wrap
    // Every label may explain itself; the status bar's parts too.
    for (const FormControl& entry : form_controls()) {
        if (entry.kind != ControlKind::label) continue;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle();
        tool.uId = reinterpret_cast<UINT_PTR>(control(entry.control));
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(tool_tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    for (UINT_PTR part = 0; part < part_tips_.size(); ++part) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = status_bar();
        tool.uId = part;
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(tool_tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // And the list's cells: a failed application's reason.
    cell_tips_ = std::make_unique<CellTips>(
        tool_tips_, list_->handle(), [this](int row, int column) { return to_wide(list_->cell_tool_tip(row, column)); });
}

void MainWindow::place_status_part_tips() {
    if (!tool_tips_) return;
    for (UINT_PTR part = 0; part < part_tips_.size(); ++part) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = status_bar();
        tool.uId = part;
        SendMessageW(status_bar(), SB_GETRECT, part, reinterpret_cast<LPARAM>(&tool.rect));
        SendMessageW(tool_tips_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

namespace {

void update_tip(HWND tool_tips, HWND owner, UINT_PTR id, const GbkText& text) {
    std::wstring wide = to_wide(text);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = owner;
    tool.uId = id;
    tool.lpszText = wide.data();
    SendMessageW(tool_tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace

GbkText MainWindow::tool_tip(Control which) const {
    const auto found = control_tips_.find(which);
    return found == control_tips_.end() ? GbkText() : found->second;
}

GbkText MainWindow::part_tool_tip(int part) const {
    if (part < 0 || part >= static_cast<int>(part_tips_.size())) return {};
    return part_tips_[static_cast<std::size_t>(part)];
}

GbkText MainWindow::part_text(int part) const {
    if (part < 0 || part >= static_cast<int>(part_tips_.size())) return {};
    const auto length = LOWORD(SendMessageW(status_bar(), SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(status_bar(), SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return to_gbk(text);
}

GbkText MainWindow::text(Control which) const {
    return to_gbk(window_text(control(which)));
}

void MainWindow::set_text(Control which, const GbkText& text) {
    SetWindowTextW(control(which), to_wide(text).c_str());
    if (form_control(which).kind == ControlKind::label) set_tool_tip(which, {});  // it explained the old text
}

bool MainWindow::is_checked(Control which) const {
    const ControlKind kind = form_control(which).kind;
    if (kind != ControlKind::check_box && kind != ControlKind::radio_button) return false;
    return SendMessageW(control(which), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::set_checked(Control which, bool checked) {
    const FormControl& entry = form_control(which);
    if (entry.kind != ControlKind::check_box && entry.kind != ControlKind::radio_button) return;
    SendMessageW(control(which), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (entry.kind != ControlKind::radio_button || !checked) return;
    // Radio buttons of one group box exclude each other.
    for (const FormControl& other : form_controls())
        if (other.kind == ControlKind::radio_button && other.parent == entry.parent && other.control != which)
            SendMessageW(control(other.control), BM_SETCHECK, BST_UNCHECKED, 0);
}

int MainWindow::selected_entry(Control which) const {
    if (form_control(which).kind != ControlKind::combo_box) return -1;
    return static_cast<int>(SendMessageW(control(which), CB_GETCURSEL, 0, 0));
}

void MainWindow::select_entry(Control which, int index) {
    if (form_control(which).kind != ControlKind::combo_box) return;
    const auto count = static_cast<int>(SendMessageW(control(which), CB_GETCOUNT, 0, 0));
    if (index >= 0 && index < count) SendMessageW(control(which), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void MainWindow::set_enabled(Control which, bool enabled) {
    EnableWindow(control(which), enabled ? TRUE : FALSE);
}

void MainWindow::set_visible(Control which, bool visible) {
    if (form_control(which).flags & kHidden) return;  // a store of text, never shown
    ShowWindow(control(which), visible ? SW_SHOWNA : SW_HIDE);
}

void MainWindow::set_picture(Control which, const ByteBuffer& picture) {
    if (form_control(which).kind != ControlKind::picture_box) return;
    show_picture(control(which), picture);
}

void MainWindow::set_part_text(int part, const GbkText& text) {
    if (part < 0 || part >= static_cast<int>(part_tips_.size())) return;
    SendMessageW(status_bar(), SB_SETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(to_wide(text).c_str()));
    set_part_tool_tip(part, {});  // it explained the old text
}

void MainWindow::set_tool_tip(Control which, const GbkText& text) {
    if (text.empty())
        control_tips_.erase(which);
    else
        control_tips_[which] = text;
    if (tool_tips_) update_tip(tool_tips_, handle(), reinterpret_cast<UINT_PTR>(control(which)), text);
}

void MainWindow::set_part_tool_tip(int part, const GbkText& text) {
    if (part < 0 || part >= static_cast<int>(part_tips_.size())) return;
    part_tips_[static_cast<std::size_t>(part)] = text;
    if (tool_tips_) update_tip(tool_tips_, status_bar(), static_cast<UINT_PTR>(part), text);
}

int MainWindow::row_count() const {
    return list_->size();
}

void MainWindow::append_row(const TextList& cells) {
    list_->append(cells);
}

GbkText MainWindow::cell_text(int row, int column) const {
    return list_->cell(row, column);
}

void MainWindow::set_cell_text(int row, int column, const GbkText& text) {
    list_->set_cell(row, column, text);
}

void MainWindow::set_cell_tool_tip(int row, int column, const GbkText& text) {
    list_->set_cell_tool_tip(row, column, text);
}

int MainWindow::check_state(int row) const {
    return list_->checked(row) ? 1 : 0;
}

void MainWindow::set_check_state(int row, int state) {
    list_->set_checked(row, state != 0);
}

int MainWindow::current_row() const {
    return list_->selected_row();
}

void MainWindow::delete_all_rows() {
    list_->clear();
    row_in_progress_ = -1;
}

int MainWindow::column_width(int column) const {
    if (column < 0 || column >= kColumnCount) return 0;
    // The width last set, unless the user has dragged the column since.
    const int set = column_widths_[static_cast<std::size_t>(column)];
    const int shown = list_->column_width(column);
    return shown == scale_.apply(set) ? set : scale_.unapply(shown);
}

void MainWindow::set_column_width(int column, int width) {
    if (column < 0 || column >= kColumnCount || width < 0) return;
    column_widths_[static_cast<std::size_t>(column)] = width;
    list_->set_column_width(column, scale_.apply(width));
}

void MainWindow::set_run_progress(RunKind kind, const std::optional<RunProgress>& progress) {
    const std::optional<RunProgress> shown = progress_slot_.update(kind, progress);
    if (!shown) {
        ShowWindow(progress_, SW_HIDE);
        return;
    }
    // A total not known yet: the bar shows that the run is busy.
    const bool busy = shown->total <= 0;
    const auto style = static_cast<DWORD>(GetWindowLongW(progress_, GWL_STYLE));
    if (busy != ((style & PBS_MARQUEE) != 0)) {
        SetWindowLongW(progress_, GWL_STYLE, static_cast<LONG>(busy ? style | PBS_MARQUEE : style & ~PBS_MARQUEE));
        SendMessageW(progress_, PBM_SETMARQUEE, busy ? TRUE : FALSE, 0);
    }
    if (!busy) {
        SendMessageW(progress_, PBM_SETRANGE32, 0, shown->total);
        SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(shown->done), 0);
    }
    SetWindowTextW(progress_, to_wide(shown->text).c_str());
    InvalidateRect(progress_, nullptr, TRUE);
    ShowWindow(progress_, SW_SHOWNA);
}

void MainWindow::mark_row_in_progress(int row) {
    const int previous = row_in_progress_;
    row_in_progress_ = row >= 0 && row < list_->size() ? row : -1;
    for (const int changed : {previous, row_in_progress_})
        if (changed >= 0) SendMessageW(list_->handle(), LVM_REDRAWITEMS, static_cast<WPARAM>(changed), changed);
    // Into view without touching the selection, which the detail panel follows.
    if (row_in_progress_ >= 0)
        SendMessageW(list_->handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row_in_progress_), FALSE);
}

bool MainWindow::is_active() const {
    return handle() != nullptr && GetForegroundWindow() == handle();
}

}  // namespace trialdesk
