#include "shell/app.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>

#include "http/http_request.h"
#include "service/item_detail.h"
#include "service/login.h"
#include "shell/browser.h"
#include "shell/keyboard_use.h"
#include "shell/main_window.h"
#include "shell/remembered_choices.h"
#include "shell/window_place.h"
#include "shell/window_handlers.h"

namespace trialdesk {

namespace {

// The form was laid out for a 12-pixel font whose Latin letters and blanks
// are half as wide as a Chinese character; a monospaced CJK face keeps those
// proportions, so captions fit their controls and the five-blank gaps in the
// filter captions are as wide as the edit boxes laid over them. Set for the
// whole application: a window's own font does not reach the children of a
// window with a style sheet.
void use_form_font() {
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Noto Sans Mono CJK SC"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

}  // namespace

App::App(Endpoints endpoints) : endpoints_(std::move(endpoints)) {
    // A window closed before this one (tests make many in one process)
    // abandoned every request; this one's go out again.
    allow_requests();
    use_form_font();
    window_ = std::make_unique<MainWindow>(endpoints_.publisher_home_url);
    MainWindow& window = *window_;
    window.hooks.login_clicked = [this] { on_login_clicked(*window_, endpoints_, jar_); };
    window.hooks.list_clicked = [this] { show_item_detail(*window_, endpoints_); };
    const auto open_page = [this](const GbkText& url) { open_in_browser(url, window_.get()); };
    window.hooks.item_page_pressed = [this, open_page] { open_item_page(*window_, open_page); };
    window.hooks.collect_clicked = [this] { collect_toggle(*window_, collect_runs_, endpoints_); };
    window.hooks.apply_clicked = [this] { apply_toggle(*window_, apply_runs_, endpoints_, jar_, totals_); };
    window.hooks.closing = [this] { shut_down(); };
    window.hooks.open_in_browser = open_page;
    window.hooks.store_choices = [this] { remember_choices(*window_, *choices_store()); };
    queue_.set_wakeup([this] { schedule_drain(); });

    disable_controls_at_start(window);
    restore_choices(window, *choices_store());
    focus_first_login_box(window);

    if (const QScreen* screen = QApplication::primaryScreen())
        window.move(window_position(window.size(), screen->availableGeometry()));
    window.show();
}

App::~App() {
    // Also when the window was never closed: the runs are asked to stop
    // before the queue drops their hand-offs, so a dropped hand-off always
    // belongs to a stopped run, and no request holds the exit up.
    stop_everything();
    window_.reset();
    // The runs' destructors follow and wait for every run to end.
}

void App::schedule_drain() {
    // Called on the posting worker's thread: only a queued call crosses to
    // the UI thread, which runs it between its own events.
    drain_target_.schedule();
}

void App::drain() {
    // One batch at a time; what arrived meanwhile gets its own turn after
    // the UI's events, so a busy worker cannot starve them.
    if (window_ && queue_.drain(*window_)) schedule_drain();
}

void App::shut_down() {
    if (shut_down_) return;
    shut_down_ = true;
    stop_everything();
    open_in_browser(endpoints_.publisher_home_url, window_.get());
}

void App::stop_everything() {
    apply_runs_.request_stop();
    collect_runs_.request_stop();
    // A run inside a request would otherwise hold the exit up until the
    // request ends, however slow its server; a user's stop click, by
    // contrast, lets the request run to its end.
    abandon_requests();
    queue_.close();
}

}  // namespace trialdesk
