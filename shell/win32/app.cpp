#include "shell/win32/app.h"

#include "shell/win32/main_window.h"
#include "shell/win32/record_window.h"
#include "shell/window_hooks.h"

namespace trialdesk {

App::App(Endpoints endpoints, Options options)
    : program_(std::move(endpoints), options.setup), options_(std::move(options)) {
    window_ = std::make_unique<MainWindow>(program_.endpoints().publisher_home_url);
    MainWindow& window = *window_;
    route_window_events(program_, window, window.hooks,
                        [this](const GbkText& url) { open_in_browser(url, window_->handle(), options_.browser); });
    window.hooks.closing = [this] { shut_down(); };
    window.hooks.show_record = [this] { show_record(); };
    window.hooks.store_choices = [this] {
        if (options_.choices) remember_choices(*window_, *options_.choices);
    };
    window.hooks.destroyed = [this] {
        window_gone_ = true;
        if (options_.quit_when_closed) PostQuitMessage(0);
    };
    program_.queue().set_wakeup([this] { drain_window_.schedule(); });

    program_.window_created(window);
    if (options_.choices) restore_choices(window, *options_.choices);
    window.show();
    // Typing starts in the account box, or in the password box when the
    // account name came back.
    const Control first = window.text(Control::编辑框_用户名).empty() ? Control::编辑框_用户名 : Control::编辑框_密码;
    SetFocus(window.control(first));
}

App::~App() {
    // Also when the window was never closed: the runs are asked to stop
    // before the window goes, then the program waits for them.
    program_.closing();
    record_window_.reset();
    window_.reset();
}

bool App::pre_translate(MSG& message) {
    if (window_gone_) return false;
    if (record_window_ && record_window_->pre_translate(message)) return true;
    return window_ && window_->pre_translate(message);
}

void App::show_record() {
    // One record window: a second 申请记录… brings it forward, read afresh.
    if (!record_window_) {
        record_window_ = std::make_unique<RecordWindow>(program_.record(), window_->handle());
        record_window_->forgotten = [this] { program_.record_forgotten(*window_); };
    }
    record_window_->show();
}

void App::drain() {
    // One batch at a time; what arrived meanwhile gets its own turn after
    // the window's messages, so a busy worker cannot starve them.
    if (window_ && !window_gone_ && program_.drain(*window_)) drain_window_.schedule();
}

void App::shut_down() {
    if (const std::optional<GbkText> page = program_.closing())
        open_in_browser(*page, window_->handle(), options_.browser);
}

}  // namespace trialdesk
