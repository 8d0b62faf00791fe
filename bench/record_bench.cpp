// Reading the record of applications at start-up: a record of 100,000
// lines, as years of daily runs make it, read by ApplyRecord::load (parse
// every line, remember every success, and open the file for appending),
// beside a plain line read of the same file (std::getline over an
// ifstream, counting lines). Best of five rounds each. Prints:
//   plain line read - milliseconds
//   record load     - milliseconds
//   ratio           - record load / plain line read
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench/long_record.h"
#include "service/apply_record.h"

using namespace trialdesk;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLines = 100'000;
constexpr int kRounds = 5;

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    std::random_device random;
    const auto folder = std::filesystem::temp_directory_path() / ("trialdesk-record-bench-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "apply-record.tsv";
    bench::write_long_record(file, kLines);

    double plain = 1e30, load = 1e30;
    std::size_t lines = 0, entries = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        {
            std::ifstream in(file, std::ios::binary);
            std::string line;
            lines = 0;
            while (std::getline(in, line)) ++lines;
        }
        plain = std::min(plain, milliseconds_since(start));

        ApplyRecord record(file);
        start = Clock::now();
        record.load();
        load = std::min(load, milliseconds_since(start));
        entries = record.entries().size();
    }
    std::filesystem::remove_all(folder);

    std::printf("record of %zu lines (%zu read back)\n", lines, entries);
    std::printf("plain line read  %8.1f ms\n", plain);
    std::printf("record load      %8.1f ms\n", load);
    std::printf("ratio            %8.2f\n", load / plain);
    return lines == kLines && entries == kLines ? 0 : 1;
}
