#pragma once

#include <cstdint>
#include <optional>

#include "text/gbk_text.h"

namespace trialdesk {

// The two kinds of run that show their progress.
enum class RunKind { collect, apply };

// How far a run has come, as the status bar's progress bar shows it.
struct RunProgress {
    int done = 0;
    int total = 0;  // 0: not known yet (the bar shows that it is busy)
    GbkText text;   // what the bar says

    friend bool operator==(const RunProgress&, const RunProgress&) = default;
};

// An apply run: "申请 3/12"; while it waits the interval before the next
// row, "申请 3/12，下一个 2 秒后" (whole seconds, rounded up).
RunProgress apply_progress(int done, int total, std::int32_t wait_ms = 0);

// A collection: "采集 2/5 页"; "采集中" before the page count is known.
RunProgress collect_progress(int pages_done, int pages);

// The one bar that both kinds of run share. A window keeps one of these
// and shows what update() gives: an apply run's progress wins over a
// collection's while both run, and the bar goes (nothing) once neither does.
class ProgressSlot {
public:
    std::optional<RunProgress> update(RunKind kind, const std::optional<RunProgress>& progress);

private:
    std::optional<RunProgress> collect_;
    std::optional<RunProgress> apply_;
};

}  // namespace trialdesk
