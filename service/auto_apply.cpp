#include "service/auto_apply.h"

#include <string>
#include <utility>

#include "http/http_request.h"
#include "text/extract.h"
#include "text/millis_stamp.h"
#include "text/text_ops.h"

namespace trialdesk {

namespace {

// What one row gives the run, read in one hand-off when its turn comes.
struct RowToApply {
    GbkText trial_id;
    GbkText address;
};

GbkText total_text(const char8_t* caption, std::int32_t total) {
    return gbk(caption) + ascii(std::to_string(total)) + gbk(u8"个");
}

// A row whose turn has come: its id and address when it exists and is
// ticked, nothing otherwise.
using RowRead = std::optional<RowToApply>;

RowRead ticked_row(const WindowOps& window, int row) {
    if (window.check_state(row) != 1) return std::nullopt;
    return RowToApply{window.cell_text(row, kColumnTrialId), window.cell_text(row, kColumnAddress)};
}

// What the hand-off after a row gives back.
struct AfterRow {
    std::int32_t interval;
    std::optional<RowRead> next;  // the next row, when it was read at once
};

}  // namespace

GbkText cache_key(const GbkText& page_text) {
    return extract_between(page_text, ascii("id='cache_key' value=\""), ascii("\""));
}

GbkText apply_url(const Endpoints& endpoints, const GbkText& trial_id) {
    return ascii("http://") + endpoints.platinum_host + ascii("/detail/apply/") + trial_id +
           ascii("/?callback=jQuery1102039009670963786924_") + millis_stamp();
}

bool apply_accepted(const GbkText& answer) {
    return find_text(answer, ascii("success\":true")) > 0;
}

std::optional<bool> apply_for_item(RunContext& run, const Endpoints& endpoints, SessionCookieJar& jar,
                                   const GbkText& trial_id, const GbkText& address) {
    const GbkText page =
        bytes_to_text(http_request(address, {.cookies = &jar, .time_limit = endpoints.worker_time_limit}));
    const GbkText key = cache_key(page);
    if (run.stop_requested()) return std::nullopt;
    const ByteBuffer answer = http_request(apply_url(endpoints, trial_id), {.method = HttpMethod::post,
                                                                           .post_text = ascii("cache_key=") + key,
                                                                           .cookies = &jar,
                                                                           .time_limit = endpoints.worker_time_limit});
    return apply_accepted(bytes_to_text(answer));
}

void run_auto_apply(RunContext& run, const Endpoints& endpoints, SessionCookieJar& jar, ApplyTotals& totals) {
    // Hand-offs are what a run costs beyond its requests: the row count and
    // row 0 are read in one, and each row's results are written in one that
    // also reads the interval and, when no wait follows, the next row.
    const auto start = run.on_ui_thread([](WindowOps& window) {
        window.set_part_text(0, gbk(u8"工作状态：正在自动申请中..."));
        const int rows = window.row_count();
        return std::pair{rows, rows > 0 ? std::optional(ticked_row(window, 0)) : std::nullopt};
    });
    if (!start) return;
    const int rows = start->first;
    std::optional<RowRead> read_ahead = start->second;

    for (int row = 0; row < rows; ++row) {
        if (run.stop_requested()) return;
        if (!read_ahead) {
            read_ahead = run.on_ui_thread([row](WindowOps& window) { return ticked_row(window, row); });
            if (!read_ahead) return;
        }
        const RowRead ticked = *std::exchange(read_ahead, std::nullopt);

        std::optional<GbkText> result;
        ApplyTotals counted = totals;
        if (ticked) {
            const std::optional<bool> accepted = apply_for_item(run, endpoints, jar, ticked->trial_id, ticked->address);
            if (!accepted) return;
            ++(*accepted ? counted.succeeded : counted.failed);
            result = gbk(*accepted ? u8"申请成功" : u8"申请失败");
        }

        // The totals count the row only once it is shown: a run stopped
        // before that writes nothing more, the totals included.
        const int next = row + 1 < rows ? row + 1 : -1;
        const auto after = run.on_ui_thread([row, next, result, ticked, counted](WindowOps& window) {
            // Column 7 is written only while the row still holds the trial
            // applied for: a list cleared and refilled meanwhile has
            // another trial at this place.
            if (result && window.cell_text(row, kColumnTrialId) == ticked->trial_id &&
                window.cell_text(row, kColumnAddress) == ticked->address)
                window.set_cell_text(row, kColumnResult, *result);
            window.set_part_text(1, total_text(u8"申请成功：", counted.succeeded));
            window.set_part_text(2, total_text(u8"申请失败：", counted.failed));
            AfterRow answer{text_to_int(window.text(Control::编辑框_间隔)), std::nullopt};
            // Without a wait the next row's turn comes at once.
            if (answer.interval <= 0 && next >= 0) answer.next = ticked_row(window, next);
            return answer;
        });
        if (!after) return;
        totals = counted;
        read_ahead = after->next;
        if (run.stop_requested()) return;
        if (run.wait_unless_stopped(after->interval) == WaitResult::stopped) return;
    }

    run.on_ui_thread([](WindowOps& window) {
        window.set_text(Control::按钮_开始申请, gbk(u8"开始申请"));
        window.set_part_text(0, gbk(u8"工作状态：申请完毕"));
    });
}

}  // namespace trialdesk
