/*
 * Tests of the picture box window. The fixture makes a hidden top-level STATIC window with one
 * picture box in it (id 1042, at kWhere) and destroys it afterwards. Each test hands bytes to
 * show_picture and reads the result back three ways: shown_picture for the state, shown_pixel for
 * single pixels, and painted() for what the box draws through WM_PRINTCLIENT. KillTimer on
 * kPictureAnimationTimer tells whether an animation timer is running, and it stops that timer if
 * one is.
 */
#include "shell/win32/picture_box.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/pictures.h"
#include "picture_bytes.h"
#include "support/jpeg_bytes.h"

namespace trialdesk {
namespace {

using test_support::bytes_of;

constexpr COLORREF kDemoOrange = RGB(0xE6, 0x7E, 0x22);
// With a 1-pixel frame on each side, the picture gets 214 x 99. painted() counts the frame and
// shown_pixel does not, so a painted pixel sits one right and one down from the same shown_pixel.
constexpr RECT kWhere{10, 20, 226, 121};  // 216 x 101: 214 x 99 inside the frame

// A top-level window holding a picture box, both destroyed after the test.
class PictureBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The parent is never made visible; painted() asks the box to draw into a memory bitmap
        // instead of reading the screen.
        parent_ = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr) << "no window: does Wine have a display driver? (" << GetLastError() << ")";
        box_ = create_picture_box(parent_, 1042, kWhere);
        ASSERT_NE(box_, nullptr);
    }
    void TearDown() override {
        // parent_ stays null when SetUp's first assertion failed. Destroying the parent also
        // destroys its child, the box, along with any timer the box set.
        if (parent_ != nullptr) DestroyWindow(parent_);
    }

    // The box as it paints itself, into a 32-bit bitmap of its size.
    std::vector<std::uint32_t> painted() const {
        RECT client{};
        GetClientRect(box_, &client);
        BITMAPINFO info{};
        // A negative height makes the DIB top-down, so row 0 is the top row and pixel (x, y) is at
        // index y * width + x.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ before = SelectObject(dc, bitmap);
        // The box paints its client area into the memory DC, and so into the DIB section selected
        // there.
        SendMessageW(box_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        // GDI may batch drawing, so it is flushed before the DIB's bits are read.
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        // The pixels are copied out before the bitmap is deselected and deleted, because `bits`
        // points into the DIB section's own memory.
        std::vector<std::uint32_t> out(pixels, pixels + client.right * client.bottom);
        SelectObject(dc, before);
        DeleteObject(bitmap);
        DeleteDC(dc);
        // The top byte is not part of the colour, so it is dropped to let pixels compare with
        // plain 0xRRGGBB constants.
        for (std::uint32_t& pixel : out) pixel &= 0xFFFFFF;  // 0x00RRGGBB
        return out;
    }

    // Runs the box's messages until `done` or for at most two seconds.
    template <class Done>
    bool pump_until(Done done) {
        const DWORD start = GetTickCount();
        while (!done()) {
            // DWORD subtraction stays right even if the tick count wraps around between the two
            // reads.
            if (GetTickCount() - start > 2000) return false;
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            // The loop sleeps up to 20 ms or until input or a timer arrives, so it does not spin.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return true;
    }

    HWND parent_ = nullptr;
    HWND box_ = nullptr;
};

// Turns a COLORREF (0x00BBGGRR) into painted()'s 0x00RRGGBB. For example, kDemoOrange is stored as
// 0x00227EE6 and comes out as 0xE67E22.
std::uint32_t rgb(COLORREF colour) { return std::uint32_t{GetRValue(colour)} << 16 | GetGValue(colour) << 8 | GetBValue(colour); }

TEST_F(PictureBoxTest, ShowsAPictureStretchedInsideItsGreyFrame) {
    show_picture(box_, bytes_of(demo::bmp_picture(7, 1)));
    const PictureShown shown = shown_picture(box_);
    EXPECT_TRUE(shown.shown);
    EXPECT_EQ(shown.frame_count, 1u);
    EXPECT_EQ(shown.width, 214);
    EXPECT_EQ(shown.height, 99);
    EXPECT_EQ(shown_pixel(box_, 9, 9), kDemoOrange);
    // 214 is one past the last column, 213, so it lies outside the picture.
    EXPECT_EQ(shown_pixel(box_, 214, 0), std::nullopt);

    const std::vector<std::uint32_t> pixels = painted();
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 216 + x)]; };
    // The four corners and two edge midpoints of the 216 x 101 client area all lie on the frame.
    for (auto [x, y] : {std::pair{0, 0}, {215, 0}, {0, 100}, {215, 100}, {100, 0}, {0, 50}})
        EXPECT_EQ(at(x, y), 0x7A7A7Au) << x << ", " << y;
    EXPECT_EQ(at(10, 10), rgb(kDemoOrange));
    EXPECT_EQ(at(107, 31), 0xFFFFFFu);  // the number

    // The text screen readers read stays the box's own.
    SetWindowTextW(box_, L"trial picture");
    // A new picture replaces the old one but leaves the window text alone.
    show_picture(box_, bytes_of(demo::gif_picture(3, 1, false)));
    wchar_t text[32] = {};
    GetWindowTextW(box_, text, 32);
    EXPECT_EQ(std::wstring(text), L"trial picture");
}

TEST_F(PictureBoxTest, ShowsEachKind) {
    const struct {
        const char* intent;
        ByteBuffer bytes;
        COLORREF middle;
    } cases[] = {
        {"JPEG", test_support::jpeg_picture(32, 32, [](int, int) { return 0xFF000000u; }), RGB(0, 0, 0)},
        {"still GIF", bytes_of(demo::gif_picture(1, 1, false)), kDemoOrange},
        {"BMP", bytes_of(demo::bmp_picture(1, 1)), kDemoOrange},
        {"PNG", test_support::png_picture(8, 8, [](int, int) { return 0xFF0000FFu; }), RGB(0, 0, 255)},
        {"ICO", test_support::icon_picture({{32, 0xFFFF0000}}), RGB(255, 0, 0)},
    };
    // The same box is used for every case, and each show_picture replaces the case before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        show_picture(box_, c.bytes);
        const PictureShown shown = shown_picture(box_);
        EXPECT_TRUE(shown.shown);
        EXPECT_EQ(shown.width, 214);
        EXPECT_EQ(shown.height, 99);
        EXPECT_EQ(shown_pixel(box_, 9, 9), c.middle);
    }
}

TEST_F(PictureBoxTest, WhatCannotBeShownClearsThePictureBefore) {
    const std::string many_scans = test_support::many_scan_jpeg(64, 64, 101);
    const struct {
        const char* intent;
        ByteBuffer bytes;
    } cases[] = {
        {"no bytes", {}},
        {"garbage", bytes_of("GIF89a but nothing after it")},
        {"too large", test_support::png_header_only(30'000, 30'000)},
        {"too many scans", bytes_of(many_scans)},
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // An animated picture comes first, so each failing case has both a picture and a running
        // timer to clear.
        show_picture(box_, bytes_of(demo::gif_picture(5, 1, true)));
        ASSERT_TRUE(shown_picture(box_).shown);
        show_picture(box_, c.bytes);
        EXPECT_FALSE(shown_picture(box_).shown);
        EXPECT_EQ(shown_pixel(box_, 9, 9), std::nullopt);
        const std::vector<std::uint32_t> pixels = painted();
        EXPECT_EQ(pixels[0], 0x7A7A7Au);
        // Inside the frame, an empty box paints the button-face colour.
        EXPECT_EQ(pixels[static_cast<std::size_t>(10 * 216 + 10)], rgb(face));
        // KillTimer returns FALSE only when the box has no timer with that id. That shows the
        // failed show_picture stopped the earlier animation.
        EXPECT_FALSE(KillTimer(box_, kPictureAnimationTimer)) << "the animation before still runs";
    }
}

TEST_F(PictureBoxTest, AnimatesOnItsTimer) {
    show_picture(box_, bytes_of(demo::gif_picture(5, 1, true)));
    const PictureShown shown = shown_picture(box_);
    EXPECT_EQ(shown.frame_count, 4u);
    EXPECT_EQ(shown.current_frame, 0u);
    // Reaching frame 2 from frame 0 needs two timer steps within pump_until's two seconds.
    EXPECT_TRUE(pump_until([&] { return shown_picture(box_).current_frame == 2; }));
}

TEST_F(PictureBoxTest, AnotherPictureStopsTheAnimation) {
    show_picture(box_, bytes_of(demo::gif_picture(5, 1, true)));
    show_picture(box_, bytes_of(demo::bmp_picture(5, 1)));
    EXPECT_FALSE(KillTimer(box_, kPictureAnimationTimer)) << "the animation before still runs";
    EXPECT_EQ(shown_picture(box_).frame_count, 1u);

    show_picture(box_, bytes_of(demo::gif_picture(5, 1, true)));
    show_picture(box_, bytes_of(demo::gif_picture(6, 2, true)));
    // A TRUE result here also stops the timer before TearDown runs.
    EXPECT_TRUE(KillTimer(box_, kPictureAnimationTimer)) << "the new animation runs";
}

TEST_F(PictureBoxTest, BoxesOfTheSameProcessShareTheirClass) {
    // The second creation in the same process must still succeed and give a window of the same
    // class.
    const HWND second = create_picture_box(parent_, 1043, RECT{0, 0, 50, 40});
    ASSERT_NE(second, nullptr);
    show_picture(second, bytes_of(demo::bmp_picture(1, 1)));
    // 50 x 40 less one frame pixel on each side gives 48 x 38.
    EXPECT_EQ(shown_picture(second).width, 48);
    EXPECT_EQ(shown_picture(second).height, 38);
    EXPECT_EQ(GetDlgCtrlID(second), 1043);
    wchar_t name[64] = {};
    GetClassNameW(second, name, 64);
    EXPECT_EQ(std::wstring(name), kPictureBoxClass);
}

}  // namespace
}  // namespace trialdesk
