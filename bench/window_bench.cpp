// The window's figures, printed as plain lines:
//   - start-up: from main() to the window shown on screen;
//   - rows a second: 20,000 listing rows handed over one at a time by a
//     worker (RunContext::on_ui_thread, as collection does) into the real
//     list view of the shown window, carried out by the Qt event loop;
//   - the view's repaints meanwhile, and resident memory with the rows.
// The rows go in five rounds (the list cleared between them), one row a
// hand-off and then a page of 40 rows a hand-off; the median round is the
// figure.
// Runs on the offscreen platform unless a display is set: xvfb-run gives
// the figures of a real X server.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QTest>

#include <curl/curl.h>

#include "service/run_context.h"
#include "shell/qt/app.h"
#include "shell/qt/list_view.h"
#include "shell/qt/listing_model.h"
#include "shell/qt/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace trialdesk;

constexpr int kRows = 20000;
constexpr int kRounds = 5;
constexpr int kRowsPerPage = 40;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// VmRSS of /proc/self/status, in MiB.
double resident_mib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

TextList listing_row(int number) {
    const std::string id = std::to_string(100000 + number);
    return {ascii(std::to_string(number)),
            gbk(u8"【包邮】加厚保温杯男女士大容量便携水杯学生") + ascii(" " + id),
            ascii("50"),
            ascii(std::to_string(number % 5000)),
            gbk(u8"包邮"),
            ascii(id),
            ascii("http://vip.trialdesk.localhost:47380/" + id + ".html"),
            GbkText()};
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = Clock::now();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    {
        QApplication qt(argc, argv);
        App app(Endpoints::demo(1));  // nothing is requested
        MainWindow& window = app.window();
        if (!QTest::qWaitForWindowExposed(&window)) {
            std::fprintf(stderr, "window_bench: the window was never shown\n");
            return 1;
        }
        const double startup_ms = ms_since(started);
        const double rss_before = resident_mib();

        PaintCounter counter;
        window.list_view()->viewport()->installEventFilter(&counter);

        // Each hand-off is a round trip between two threads, so the figure
        // moves with the scheduler: several rounds, and their median. One
        // row a hand-off is the worst case; collection hands over a page of
        // rows at a time.
        const auto median_rate = [&](int rows_per_handoff) {
            std::vector<double> rates;
            for (int round = 0; round < kRounds; ++round) {
                window.delete_all_rows();
                counter.paints = 0;
                QEventLoop loop;
                const auto appending = Clock::now();
                std::jthread worker([&] {
                    RunContext run(app.queue(), std::make_shared<RunStop>());
                    for (int first = 1; first <= kRows; first += rows_per_handoff) {
                        std::vector<TextList> rows;
                        for (int i = first; i < first + rows_per_handoff && i <= kRows; ++i)
                            rows.push_back(listing_row(i));
                        run.on_ui_thread([rows = std::move(rows)](WindowOps& w) {
                            for (const auto& row : rows) w.append_row(row);
                        });
                    }
                    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
                });
                loop.exec();
                // The last batch reaches the view within a frame; show it now.
                window.listing()->publish();
                window.list_view()->viewport()->repaint();
                const double append_ms = ms_since(appending);
                worker.join();
                rates.push_back(kRows / (append_ms / 1000.0));
                std::printf("  %2d a hand-off: %d rows (%d in the view) in %6.1f ms: %6.0f rows/s, %3d repaints\n",
                            rows_per_handoff, window.row_count(), window.list_view()->model()->rowCount(), append_ms,
                            rates.back(), counter.paints);
            }
            std::sort(rates.begin(), rates.end());
            return std::array<double, 3>{rates[rates.size() / 2], rates.front(), rates.back()};
        };
        const auto per_row = median_rate(1);
        const auto per_page = median_rate(kRowsPerPage);
        const double rss_rows = resident_mib();

        std::printf("platform           %s\n", qPrintable(QGuiApplication::platformName()));
        std::printf("start-up           %.1f ms (main() to the window shown)\n", startup_ms);
        std::printf("rows per second    %.0f median of %d rounds (%.0f to %.0f), one row a hand-off\n", per_row[0],
                    kRounds, per_row[1], per_row[2]);
        std::printf("rows per second    %.0f median of %d rounds (%.0f to %.0f), %d rows a hand-off\n", per_page[0],
                    kRounds, per_page[1], per_page[2], kRowsPerPage);
        std::printf("resident memory    %.1f MiB with %d rows (%.1f MiB before them)\n", rss_rows, kRows, rss_before);
        std::fflush(stdout);
    }
    curl_global_cleanup();
    return 0;
}
