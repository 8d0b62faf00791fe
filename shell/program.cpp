#include "shell/program.h"

#include <string>
#include <utility>

#include "http/http_request.h"
#include "service/item_detail.h"
#include "service/login.h"
#include "service/record_file.h"
#include "shell/window_handlers.h"
#include "text/code_page.h"

namespace trialdesk {

std::filesystem::path default_record_file() {
    const std::filesystem::path folder = application_data_folder();
    return folder.empty() ? folder : folder / "apply-record.tsv";
}

Program::Program(Endpoints endpoints, ProgramSetup setup)
    : endpoints_(std::move(endpoints)), record_(std::move(setup.record_file)), notifier_(setup.notifier) {
    // A window closed before this one (tests make many in one process)
    // abandoned every request; this one's go out again.
    allow_requests();
    record_.load();
}

Program::~Program() {
    // Also when the window was never closed: the runs are asked to stop
    // before the queue drops their hand-offs, so a dropped hand-off always
    // belongs to a stopped run, and no request holds the exit up. The
    // runs' destructors follow and wait for every run to end.
    stop_everything();
}

void Program::window_created(WindowOps& window) {
    disable_controls_at_start(window);
    if (const GbkText problem = record_.problem(); !problem.empty()) {
        window.set_part_tool_tip(1, problem);
        window.set_part_tool_tip(2, problem);
    }
}

void Program::login_clicked(WindowOps& window) {
    const GbkText name = window.text(Control::编辑框_用户名);
    on_login_clicked(window, endpoints_, jar_);
    if (window.text(Control::标签_登陆状态) != gbk(u8"状态：登陆成功")) return;
    const std::string before = record_.account();
    const bool other_account = !before.empty() && gbk_to_utf8(name) != before;
    record_.set_account(name);
    // Another account than the one signed in before: before any 全选 or run
    // can act on the rows, what they say was applied for is what this
    // account applied for. (Before the first sign-in nothing was collected.)
    if (other_account) mark_rows_for_account(window, record_);
}

void Program::list_clicked(WindowOps& window) {
    show_item_detail(window, endpoints_);
}

void Program::item_page_pressed(const WindowOps& window,
                                const std::function<void(const GbkText& url)>& open_in_browser) {
    open_item_page(window, open_in_browser);
}

void Program::collect_clicked(WindowOps& window) {
    collect_toggle(window, collect_runs_, endpoints_, {&record_, notifier_});
}

void Program::apply_clicked(WindowOps& window) {
    apply_toggle(window, apply_runs_, endpoints_, jar_, totals_, {&record_, notifier_});
}

void Program::record_forgotten(WindowOps& window) {
    clear_applied_marks(window);
}

std::optional<GbkText> Program::closing() {
    if (std::exchange(closed_, true)) return std::nullopt;
    stop_everything();
    return endpoints_.publisher_home_url;
}

bool Program::drain(WindowOps& window) {
    return queue_.drain(window);
}

void Program::stop_everything() {
    apply_runs_.request_stop();
    collect_runs_.request_stop();
    // A run inside a request would otherwise hold the exit up until the
    // request ends, however slow its server; a user's stop click, by
    // contrast, lets the request run to its end.
    abandon_requests();
    queue_.close();
}

}  // namespace trialdesk
