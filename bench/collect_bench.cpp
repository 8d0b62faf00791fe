// Collection from the demo service through the hand-off queue, against
// the platform's HTTP library alone (libcurl, or WinHTTP on Windows)
// fetching the same pages. Prints:
//   raw fetch    - 51 pages one after another, a new handle each
//   collection   - probe + 50 pages of 40 items into 2,000 rows, with a
//                  thread playing the UI thread that does the appends
//   own cost     - (collection - raw fetch) / rows
// once on plain loopback and once with every page delayed by 50 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "demo/demo_service.h"
#include "service/listing_collection.h"
#include "service/worker_runs.h"
#include "service/fake_window.h"
#include "service/ui_thread.h"
#include "raw_request.h"

using namespace trialdesk;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPages = 50;
constexpr int kItemsPerPage = 40;
constexpr int kRounds = 5;

double raw_fetch_seconds(const Endpoints& endpoints, const ListingQuery& query) {
    const std::vector<std::string> headers = {"Host: " + endpoints.list_host.bytes()};
    const auto start = Clock::now();
    for (int page = 0; page <= kPages; ++page) {  // the probe, then every page
        raw_request(listing_url(endpoints, query, std::max(page, 1)).bytes(), headers);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double collection_seconds(const Endpoints& endpoints, const ListingQuery& query, int& rows) {
    UiQueue queue;
    testing::FakeWindow window;
    testing::UiThread ui(queue, window);
    WorkerRuns runs(queue);
    const auto start = Clock::now();
    runs.start([&](RunContext& run) { collect_listings(run, endpoints, query); });
    runs.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    rows = window.row_count();
    return seconds;
}

void measure(const char* title, std::chrono::milliseconds delay) {
    demo::DemoService demo({.shape = {.items_per_page = kItemsPerPage, .pages = kPages}, .page_delay = delay});
    if (!demo.start(0)) return;
    const Endpoints endpoints = Endpoints::demo(demo.port());
    const ListingQuery query{ascii("1"), ascii("0"), ascii("0"), ascii("0"), ascii("desc"), {}};
    std::vector<double> raw, collected;
    int rows = 0;
    for (int round = 0; round < kRounds; ++round) {
        raw.push_back(raw_fetch_seconds(endpoints, query));
        collected.push_back(collection_seconds(endpoints, query, rows));
    }
    std::sort(raw.begin(), raw.end());
    std::sort(collected.begin(), collected.end());
    const double raw_median = raw[kRounds / 2];
    const double collected_median = collected[kRounds / 2];
    std::printf("%s (median of %d)\n", title, kRounds);
    std::printf("  raw fetch of %d pages   %9.2f ms  (%s)\n", kPages + 1, raw_median * 1e3, raw_request_library());
    std::printf("  collection of %d rows %9.2f ms  (%.3f x raw fetch)\n", rows, collected_median * 1e3,
                collected_median / raw_median);
    std::printf("  own cost per row        %9.2f us\n", (collected_median - raw_median) / rows * 1e6);
}

}  // namespace

int main() {
    const RawRequestLibrary library;
    measure("loopback", std::chrono::milliseconds(0));
    measure("every page delayed 50 ms", std::chrono::milliseconds(50));
    return 0;
}
