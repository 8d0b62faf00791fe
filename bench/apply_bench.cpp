// An apply run over 1,000 rows with 500 ticked and the interval at 0,
// against the demo service, beside the platform's HTTP library alone
// (libcurl, or WinHTTP on Windows) making the same 1,000 requests back to
// back. Prints:
//   raw requests - 500 trial pages and 500 apply posts, a new handle each,
//                  with the session's Cookie line
//   apply run    - the run through the hand-off queue, a thread playing the
//                  UI thread
//   own cost     - (apply run - raw requests) / rows
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "demo/catalogue.h"
#include "demo/demo_service.h"
#include "demo/listing_page.h"
#include "service/auto_apply.h"
#include "service/fake_window.h"
#include "service/login.h"
#include "service/ui_thread.h"
#include "service/worker_runs.h"
#include "text/code_page.h"
#include "raw_request.h"

using namespace trialdesk;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRows = 1000;
constexpr int kRounds = 5;

struct Trial {
    std::string id, address;
};

double raw_seconds(const Endpoints& endpoints, const std::vector<Trial>& ticked, const std::string& cookie) {
    const std::string form = "cache_key=0123456789abcdef";
    const std::vector<std::string> headers = {"Cookie: " + cookie};
    const auto start = Clock::now();
    for (const Trial& trial : ticked) {
        raw_request(trial.address, headers);
        raw_request(apply_url(endpoints, ascii(trial.id)).bytes(), headers, &form);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double run_seconds(const Endpoints& endpoints, testing::FakeWindow& window, SessionCookieJar& jar) {
    // A run passes over rows that read "申请成功": every round starts from
    // rows without a result, as the first did.
    for (int row = 0; row < window.row_count(); ++row) window.set_cell_text(row, kColumnResult, {});
    UiQueue queue;
    testing::UiThread ui(queue, window);
    WorkerRuns runs(queue);
    ApplyTotals totals;
    const auto start = Clock::now();
    runs.start([&](RunContext& run) { run_auto_apply(run, endpoints, jar, totals); });
    runs.join();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
    const RawRequestLibrary library;
    {
        demo::DemoService demo;
        if (!demo.start(0)) return 1;
        const Endpoints endpoints = Endpoints::demo(demo.port());
        const std::string suffix = ".trialdesk.localhost:" + std::to_string(demo.port());

        testing::FakeWindow window;
        window.set_text(Control::编辑框_间隔, ascii("0"));
        SessionCookieJar jar;
        login(window, endpoints, jar, ascii("demo"), ascii("demo123"));

        std::vector<Trial> ticked;
        for (int index = 0; index < kRows; ++index) {
            const demo::Trial trial = *demo::find_trial(1'000'000 + index);
            const std::string address = demo::trial_address(trial, suffix);
            window.append_row({ascii(std::to_string(index + 1)), utf8_to_gbk(trial.title), ascii(trial.copies),
                               ascii("0"), utf8_to_gbk(trial.shipping), ascii(std::to_string(trial.id)),
                               ascii(address)});
            if (index % 2 == 0) {
                window.set_check_state(index, 1);
                ticked.push_back({std::to_string(trial.id), address});
            }
        }

        std::vector<double> raw, runs;
        for (int round = 0; round < kRounds; ++round) {
            raw.push_back(raw_seconds(endpoints, ticked, jar.text().bytes()));
            runs.push_back(run_seconds(endpoints, window, jar));
        }
        std::sort(raw.begin(), raw.end());
        std::sort(runs.begin(), runs.end());
        const double raw_median = raw[kRounds / 2];
        const double run_median = runs[kRounds / 2];
        std::printf("apply run over %d rows, %zu ticked, interval 0 (median of %d)\n", kRows, ticked.size(), kRounds);
        std::printf("  raw %s, %zu requests  %9.2f ms\n", raw_request_library(), 2 * ticked.size(),
                    raw_median * 1e3);
        std::printf("  apply run                %9.2f ms  (%.3f x raw requests)\n", run_median * 1e3,
                    run_median / raw_median);
        std::printf("  own cost per row         %9.3f ms\n", (run_median - raw_median) / kRows * 1e3);
    }
    return 0;
}
