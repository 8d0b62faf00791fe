// Speed of the text toolkit on listing pages as the collection sees them:
// the page is searched and cut as GBK, after conversion from UTF-8. A plain
// memmem pass over the same bytes for the same marker is the yardstick.
// Each benchmark runs on a 1 MiB and a 2 MiB page; doubling the page should
// about double the time, whatever the page holds.

#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/listing_page.h"
#include "text/code_page.h"
#include "text/extract.h"
#include "text/text_ops.h"

namespace trialdesk::bench {
namespace {

constexpr std::string_view kOpen = "<dd class=\"item\">";
constexpr std::string_view kClose = "</dd>";

std::size_t page_size(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0)) << 20;
}

void count_bytes(benchmark::State& state, std::size_t per_iteration) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(per_iteration));
}

// The yardstick: every open marker of the page, found with memmem.
void BM_memmem(benchmark::State& state) {
    const std::string page = listing_page(page_size(state), PageEncoding::gbk);
    std::int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        const char* at = page.data();
        const char* const end = page.data() + page.size();
        while (const void* hit = memmem(at, static_cast<std::size_t>(end - at), kOpen.data(), kOpen.size())) {
            ++found;
            at = static_cast<const char*>(hit) + 1;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["items"] = static_cast<double>(found);
    count_bytes(state, page.size());
}

// Every open marker of the page, one find_text call after the other, as a
// caller walking the page would.
void find_every_marker(benchmark::State& state, bool ignore_case) {
    const GbkText page(listing_page(page_size(state), PageEncoding::gbk));
    const GbkText marker(kOpen);
    std::int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (TextPos at = find_text(page, marker, 1, ignore_case); at > 0;
             at = find_text(page, marker, at + 1, ignore_case))
            ++found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["items"] = static_cast<double>(found);
    count_bytes(state, page.size());
}

void BM_find_text(benchmark::State& state) { find_every_marker(state, false); }
void BM_find_text_ignore_case(benchmark::State& state) { find_every_marker(state, true); }

// The listing collection's call: default options, so the markers match
// ASCII letters in either case, and every item is trimmed and copied.
void BM_extract_all_between(benchmark::State& state) {
    const GbkText page(listing_page(page_size(state), PageEncoding::gbk));
    const GbkText open(kOpen);
    const GbkText close(kClose);
    TextList items;
    for (auto _ : state) {
        benchmark::DoNotOptimize(extract_all_between(page, open, close, items));
        benchmark::ClobberMemory();
    }
    state.counters["items"] = static_cast<double>(items.size());
    count_bytes(state, page.size());
}

// Bytes counted are the UTF-8 bytes read.
void BM_utf8_to_gbk(benchmark::State& state) {
    const std::string page = listing_page(page_size(state), PageEncoding::utf8);
    for (auto _ : state) {
        GbkText converted = utf8_to_gbk(page);
        benchmark::DoNotOptimize(converted);
    }
    count_bytes(state, page.size());
}

// Worst case for the boundary check: one run of 氨 (0xB0 0xB1) searched
// for 卑卑卑卑 (0xB1 0xB0 ...). The needle's bytes stand at every odd
// offset, each time across two characters, and never on a boundary, so
// every candidate is rejected and the search reaches the end.
void BM_find_text_off_boundary(benchmark::State& state) {
    const GbkText run(repeated_character(page_size(state), '\xB0', '\xB1'));
    const GbkText needle(std::string_view("\xB1\xB0\xB1\xB0\xB1\xB0\xB1\xB0"));
    for (auto _ : state) benchmark::DoNotOptimize(find_text(run, needle));
    count_bytes(state, run.size());
}

// The same for the case-folded scan: 丄 (0x81 0x41) repeated, searched for
// "a" ignoring case; the letter stands as the second byte of every
// character.
void BM_find_text_off_boundary_ignore_case(benchmark::State& state) {
    const GbkText run(repeated_character(page_size(state), '\x81', '\x41'));
    const GbkText needle(std::string_view("a"));
    for (auto _ : state) benchmark::DoNotOptimize(find_text(run, needle, 1, true));
    count_bytes(state, run.size());
}

void page_sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("MiB")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_memmem)->Apply(page_sizes);
BENCHMARK(BM_find_text)->Apply(page_sizes);
BENCHMARK(BM_find_text_ignore_case)->Apply(page_sizes);
BENCHMARK(BM_extract_all_between)->Apply(page_sizes);
BENCHMARK(BM_utf8_to_gbk)->Apply(page_sizes);
BENCHMARK(BM_find_text_off_boundary)->Apply(page_sizes);
BENCHMARK(BM_find_text_off_boundary_ignore_case)->Apply(page_sizes);

}  // namespace
}  // namespace trialdesk::bench

BENCHMARK_MAIN();
