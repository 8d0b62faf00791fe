#include "shell/qt/app.h"

#include <QApplication>
#include <QScreen>

#include "shell/qt/browser.h"
#include "shell/qt/keyboard_use.h"
#include "shell/qt/main_window.h"
#include "shell/qt/record_window.h"
#include "shell/qt/settings_store.h"
#include "shell/qt/window_place.h"
#include "shell/remembered_choices.h"
#include "shell/window_hooks.h"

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

App::App(Endpoints endpoints, ProgramSetup setup) : program_(std::move(endpoints), std::move(setup)) {
    use_form_font();
    window_ = std::make_unique<MainWindow>(program_.endpoints().publisher_home_url);
    MainWindow& window = *window_;
    route_window_events(program_, window, window.hooks,
                        [this](const GbkText& url) { open_in_browser(url, window_.get()); });
    window.hooks.closing = [this] { shut_down(); };
    window.hooks.show_record = [this] { show_record(); };
    window.hooks.store_choices = [this] {
        SettingsStore store;
        remember_choices(*window_, store);
    };
    program_.queue().set_wakeup([this] { drain_target_.schedule(); });

    program_.window_created(window);
    restore_choices(window, SettingsStore());
    focus_first_login_box(window);

    if (const QScreen* screen = QApplication::primaryScreen())
        window.move(window_position(window.size(), screen->availableGeometry()));
    window.show();
}

App::~App() {
    // Also when the window was never closed: the runs are asked to stop
    // before the window goes, then the program waits for them.
    program_.closing();
    window_.reset();
}

void App::drain() {
    // One batch at a time; what arrived meanwhile gets its own turn after
    // the UI's events, so a busy worker cannot starve them.
    if (window_ && program_.drain(*window_)) drain_target_.schedule();
}

void App::shut_down() {
    if (const std::optional<GbkText> page = program_.closing()) open_in_browser(*page, window_.get());
}

RecordWindow* App::record_window() const {
    return record_window_;
}

void App::show_record() {
    // One record window: a second 申请记录… brings it forward, read afresh.
    if (!record_window_) {
        record_window_ = new RecordWindow(program_.record(), window_.get());
        record_window_->setAttribute(Qt::WA_DeleteOnClose);
        record_window_->forgotten = [this] { program_.record_forgotten(*window_); };
    } else {
        record_window_->refresh();
    }
    record_window_->show();
    record_window_->raise();
    record_window_->activateWindow();
}

}  // namespace trialdesk
