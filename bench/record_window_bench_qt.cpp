// The Qt record window over a record of 100,000 lines: opening it (the
// window made, its listing read, shown and painted) and changing its
// account filter (the table painted again), each beside building the
// RecordListing's rows alone, the part no window can skip. Best of five
// rounds each. Runs on the offscreen platform unless a display is set.
// Prints the times in milliseconds and each as a ratio to the listing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>

#include "long_record.h"
#include "shell/qt/record_window.h"
#include "shell/record_listing.h"

using namespace trialdesk;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLines = 100'000;
constexpr int kRounds = 5;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    std::random_device random;
    const auto folder =
        std::filesystem::temp_directory_path() / ("trialdesk-record-window-bench-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "apply-record.tsv";
    bench::write_long_record(file, kLines);
    ApplyRecord record(file);
    record.load();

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
        auto* window = new RecordWindow(record, nullptr);
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) {
            std::fprintf(stderr, "record_window_bench: the window was never shown\n");
            return 1;
        }
        window->table()->viewport()->repaint();
        open_ms = std::min(open_ms, ms_since(start));

        start = Clock::now();
        window->account_filter()->setCurrentIndex(2);  // 全部账号, 张三 (the first line's), demo
        window->table()->viewport()->repaint();
        filter_ms = std::min(filter_ms, ms_since(start));
        filtered = window->table()->model()->rowCount();
        delete window;
    }
    std::filesystem::remove_all(folder);

    std::printf("Qt record window (%s), record of %d lines (%d rows, %d after the filter)\n",
                qPrintable(QGuiApplication::platformName()), kLines, rows, filtered);
    std::printf("listing rows alone  %8.1f ms\n", listing_ms);
    std::printf("open the window     %8.1f ms  ratio %6.2f\n", open_ms, open_ms / listing_ms);
    std::printf("change the filter   %8.1f ms  ratio %6.2f\n", filter_ms, filter_ms / listing_ms);
    return rows == kLines ? 0 : 1;
}
