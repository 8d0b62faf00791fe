/*
 * Implements a child window class that shows one decoded picture inside a one-pixel frame and
 * steps through an animation's frames on a timer. Each box keeps a heap BoxState in its
 * GWLP_USERDATA slot, made at WM_NCCREATE and freed at WM_NCDESTROY. The public functions reach
 * that state through state_of and do nothing, or report nothing, when it is absent. show_picture
 * replaces the frames and starts the timer; WM_TIMER advances current and invalidates; paint
 * stretches the current frame into the framed inside. shown_picture and shown_pixel read the same
 * state back without changing it.
 */
#include "shell/win32/picture_box.h"

#include <memory>
#include <utility>

#include "shell/win32/picture_decoder.h"

namespace trialdesk {

namespace {

// What a box holds; made with the window, freed with it (WM_NCDESTROY).
struct BoxState {
    // Every frame is decoded at the inside size the box had when show_picture ran, and paint
    // stretches it to whatever the inside is now.
    DecodedPicture picture;
    // Index of the frame painted: the modulo in WM_TIMER keeps it below frames.size(), and
    // show_picture resets it to 0.
    std::size_t current = 0;
};

// Null before WM_NCCREATE stores the state and after WM_NCDESTROY clears the slot, so every caller
// checks it.
BoxState* state_of(HWND box) { return reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, GWLP_USERDATA)); }

// The window's face colour behind transparent parts and an empty box.
COLORREF background() { return GetSysColor(COLOR_BTNFACE); }

// 0x00BBGGRR to 0x00RRGGBB and back.
std::uint32_t rgb_of(COLORREF colour) {
    // Example: RGB(0x12, 0x34, 0x56) is stored as 0x00563412 and comes out as 0x00123456, the
    // order decode_picture takes its background in.
    return std::uint32_t{GetRValue(colour)} << 16 | std::uint32_t{GetGValue(colour)} << 8 | GetBValue(colour);
}
COLORREF colour_of(std::uint32_t pixel) { return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF); }

// The client area less the frame.
RECT inside_of(HWND box) {
    RECT inside{};
    GetClientRect(box, &inside);
    // A 100 x 80 client gives an inside of 98 x 78 starting at (1, 1), which leaves the outer ring
    // for FrameRect in paint.
    InflateRect(&inside, -1, -1);
    return inside;
}

void stop_animation(HWND box) { KillTimer(box, kPictureAnimationTimer); }

void schedule_next_frame(HWND box, const BoxState& state) {
    const auto delay = state.picture.frames[state.current].delay;
    // Uses the delay of the frame now shown. Only animations are scheduled, and their delays are
    // at least 20 ms, so the timer never gets 0. SetTimer with the same ID replaces a running
    // timer instead of adding a second one.
    SetTimer(box, kPictureAnimationTimer, static_cast<UINT>(delay.count()), nullptr);
}

void paint(HWND box, HDC dc) {
    RECT client{};
    GetClientRect(box, &client);
    const auto brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    // The stock DC brush takes its colour from the DC, so one brush serves both the frame and the
    // background; the previous colour is saved and put back at the end.
    const COLORREF brush_before = SetDCBrushColor(dc, kPictureFrameColour);
    FrameRect(dc, &client, brush);

    const RECT inside = inside_of(box);
    const BoxState* state = state_of(box);
    if (state != nullptr && !state->picture.frames.empty()) {
        const DecodedPicture& picture = state->picture;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = picture.width;
        info.bmiHeader.biHeight = -picture.height;  // rows from the top down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // COLORONCOLOR drops rows or columns without blending when the inside no longer matches
        // the decoded size.
        const int mode_before = SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top, 0, 0,
                      picture.width, picture.height, picture.frames[state->current].pixels.data(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
        SetStretchBltMode(dc, mode_before);
    } else {
        // An empty box, or one whose picture did not decode, is filled with the face colour, so
        // every pixel is still covered without WM_ERASEBKGND.
        SetDCBrushColor(dc, background());
        FillRect(dc, &inside, brush);
    }
    SetDCBrushColor(dc, brush_before);
}

class PaintScope {
public:
    // EndPaint in the destructor pairs with BeginPaint however the paint returns; the DC is valid
    // only while the scope lives.
    explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

LRESULT CALLBACK picture_box_procedure(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_NCCREATE:
        // The state is made at WM_NCCREATE, the earliest message a window gets, so it exists
        // before any later message looks for it.
        SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new BoxState));
        break;
    case WM_NCDESTROY:
        // The timer is killed before the state is deleted, so no WM_TIMER can reach freed memory.
        // The slot is zeroed so later state_of calls return null.
        stop_animation(box);
        delete state_of(box);
        SetWindowLongPtrW(box, GWLP_USERDATA, 0);
        break;
    case WM_TIMER:
        if (wparam == kPictureAnimationTimer) {
            BoxState* state = state_of(box);
            // A timer left over after the picture became still or empty stops itself instead of
            // advancing.
            if (state == nullptr || state->picture.frames.size() < 2) {
                stop_animation(box);
                return 0;
            }
            // Wraps to frame 0 after the last one, so an animation loops for as long as it is
            // shown: with 4 frames, current goes 0, 1, 2, 3, 0.
            state->current = (state->current + 1) % state->picture.frames.size();
            schedule_next_frame(box, *state);
            InvalidateRect(box, nullptr, FALSE);
            return 0;
        }
        break;
    case WM_ERASEBKGND: return 1;  // WM_PAINT covers every pixel
    case WM_PAINT: {
        const PaintScope scope(box);
        paint(box, scope.dc());
        return 0;
    }
    // WM_PRINTCLIENT supplies the DC to draw into, so no BeginPaint is needed.
    case WM_PRINTCLIENT: paint(box, reinterpret_cast<HDC>(wparam)); return 0;
    default: break;
    }
    return DefWindowProcW(box, message, wparam, lparam);
}

bool register_class_once() {
    // The function-local static registers the class once per process, however many boxes are made.
    // A class of this name that already exists also counts as success.
    static const bool registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof(window_class);
        window_class.lpfnWndProc = picture_box_procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        // IDC_ARROW, as the wide function takes it (the program does not define UNICODE).
        window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        window_class.lpszClassName = kPictureBoxClass;
        return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

}  // namespace

HWND create_picture_box(HWND parent, int control_id, const RECT& where) {
    if (!register_class_once()) return nullptr;
    // For a child window, the control ID travels in the HMENU argument.
    return CreateWindowExW(0, kPictureBoxClass, L"", WS_CHILD | WS_VISIBLE, where.left, where.top,
                           where.right - where.left, where.bottom - where.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)), GetModuleHandleW(nullptr),
                           nullptr);
}

void show_picture(HWND box, const ByteBuffer& picture) {
    BoxState* state = state_of(box);
    if (state == nullptr) return;
    // The old timer and frames are dropped first, so a failed decode leaves the box empty instead
    // of showing the previous picture.
    stop_animation(box);
    state->picture = DecodedPicture{};
    state->current = 0;
    const RECT inside = inside_of(box);
    if (std::optional<DecodedPicture> decoded =
            decode_picture(picture, inside.right - inside.left, inside.bottom - inside.top, rgb_of(background()))) {
        state->picture = std::move(*decoded);
    }
    // Only multi-frame pictures start the timer; a still picture is painted once.
    if (state->picture.frames.size() > 1) schedule_next_frame(box, *state);
    InvalidateRect(box, nullptr, FALSE);
}

PictureShown shown_picture(HWND box) {
    const BoxState* state = state_of(box);
    // An empty box gives a default PictureShown, with shown false and every count zero.
    if (state == nullptr || state->picture.frames.empty()) return {};
    return PictureShown{.shown = true,
                        .frame_count = state->picture.frames.size(),
                        .width = state->picture.width,
                        .height = state->picture.height,
                        .current_frame = state->current};
}

std::optional<COLORREF> shown_pixel(HWND box, int x, int y) {
    const BoxState* state = state_of(box);
    if (state == nullptr || state->picture.frames.empty()) return std::nullopt;
    const DecodedPicture& picture = state->picture;
    // Coordinates are in the decoded frame's pixels, not in the box's client area.
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return std::nullopt;
    // Each row is width pixels long: in a 98-wide frame, (3, 2) is element 2 * 98 + 3 = 199.
    return colour_of(picture.frames[state->current]
                         .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                 static_cast<std::size_t>(x)]);
}

}  // namespace trialdesk
