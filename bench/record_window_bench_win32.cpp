// The Win32 record window over a record of 100,000 lines: opening it (the
// window made, its listing read, shown and painted) and changing its
// account filter (the list painted again), each beside building the
// RecordListing's rows alone, the part no window can skip. Best of five
// rounds each. Prints the times in milliseconds and each as a ratio to the
// listing.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "long_record.h"
#include "shell/record_listing.h"
#include "shell/win32/record_window.h"

using namespace trialdesk;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLines = 100'000;
constexpr int kRounds = 5;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Carries out the messages waiting now, painting among them.
void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

int main() {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const auto folder =
        std::filesystem::temp_directory_path() / ("trialdesk-record-window-bench-" + std::to_string(GetTickCount64()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "apply-record.tsv";
    bench::write_long_record(file, kLines);
    ApplyRecord record(file);
    record.load();
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                 nullptr, nullptr);

    double listing_ms = 1e30, open_ms = 1e30, filter_ms = 1e30;
    int rows = 0, filtered = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        {
            const RecordListing listing(record);
            rows = listing.row_count();
        }
        listing_ms = std::min(listing_ms, ms_since(start));

        start = Clock::now();
        {
            RecordWindow window(record, owner);
            window.show();
            UpdateWindow(window.handle());
            pump();
            open_ms = std::min(open_ms, ms_since(start));

            start = Clock::now();
            window.choose_account(2);  // 全部账号, 张三 (the first line's), demo
            UpdateWindow(window.table());
            pump();
            filter_ms = std::min(filter_ms, ms_since(start));
            filtered = static_cast<int>(SendMessageW(window.table(), LVM_GETITEMCOUNT, 0, 0));
        }
    }
    DestroyWindow(owner);
    std::filesystem::remove_all(folder);

    std::printf("Win32 record window, record of %d lines (%d rows, %d after the filter)\n", kLines, rows, filtered);
    std::printf("listing rows alone  %8.1f ms\n", listing_ms);
    std::printf("open the window     %8.1f ms  ratio %6.2f\n", open_ms, open_ms / listing_ms);
    std::printf("change the filter   %8.1f ms  ratio %6.2f\n", filter_ms, filter_ms / listing_ms);
    return rows == kLines ? 0 : 1;
}
