#include "shell/program.h"

#include <utility>

#include "http/http_request.h"
#include "service/item_detail.h"
#include "service/login.h"
#include "shell/window_handlers.h"

namespace trialdesk {

Program::Program(Endpoints endpoints) : endpoints_(std::move(endpoints)) {
    // A window closed before this one (tests make many in one process)
    // abandoned every request; this one's go out again.
    allow_requests();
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
}

void Program::login_clicked(WindowOps& window) {
    on_login_clicked(window, endpoints_, jar_);
}

void Program::list_clicked(WindowOps& window) {
    show_item_detail(window, endpoints_);
}

void Program::item_page_pressed(const WindowOps& window,
                                const std::function<void(const GbkText& url)>& open_in_browser) {
    open_item_page(window, open_in_browser);
}

void Program::collect_clicked(WindowOps& window) {
    collect_toggle(window, collect_runs_, endpoints_);
}

void Program::apply_clicked(WindowOps& window) {
    apply_toggle(window, apply_runs_, endpoints_, jar_, totals_);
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
