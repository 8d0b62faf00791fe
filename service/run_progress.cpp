/*
 * Builds the status bar's progress texts for apply runs and collections. It also keeps the latest
 * progress of each kind, so that one bar shows whichever matters.
 */
#include "service/run_progress.h"

#include <string>

namespace trialdesk {

RunProgress apply_progress(int done, int total, std::int32_t wait_ms) {
    GbkText text = gbk(u8"申请 ") + ascii(std::to_string(done) + "/" + std::to_string(total));
    if (wait_ms > 0) {
        // Rounded up, without the sum that would overflow near the largest wait.
        const std::int32_t seconds = wait_ms / 1000 + (wait_ms % 1000 != 0 ? 1 : 0);
        text += gbk(u8"，下一个 ") + ascii(std::to_string(seconds)) + gbk(u8" 秒后");
    }
    return {done, total, text};
}

RunProgress collect_progress(int pages_done, int pages) {
    // An unknown page count gives total 0, which the bar shows as busy.
    if (pages <= 0) return {0, 0, gbk(u8"采集中")};
    return {pages_done, pages,
            gbk(u8"采集 ") + ascii(std::to_string(pages_done) + "/" + std::to_string(pages)) + gbk(u8" 页")};
}

std::optional<RunProgress> ProgressSlot::update(RunKind kind, const std::optional<RunProgress>& progress) {
    (kind == RunKind::apply ? apply_ : collect_) = progress;
    // Nothing comes back only when both kinds have cleared their progress.
    return apply_ ? apply_ : collect_;
}

}  // namespace trialdesk
