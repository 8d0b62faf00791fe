#include "shell/qt/app.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include "shell/qt/browser.h"
#include "shell/qt/control_factory.h"
#include "shell/qt/keyboard_use.h"
#include "shell/qt/main_window.h"
#include "shell/qt/record_window.h"
#include "shell/qt/settings_store.h"
#include "shell/qt/window_place.h"
#include "shell/remembered_choices.h"
#include "shell/window_hooks.h"

namespace trialdesk {

namespace {

// The form's font for everything the window does not draw itself (dialogs,
// message boxes): set for the whole application.
void use_form_font() {
    QApplication::setFont(form_font(kFormFontPixels));
}

// The whole form on the screen: scaled down where it would not fit, then
// placed on the screen's free area.
void fit_to_screen(MainWindow& window, const QScreen* screen, std::optional<QPoint> wanted) {
    if (!screen) return;
    const FormFit fit = fit_window(window, *screen, wanted);
    window.set_scale(fit.scale);
    window.move(fit.window.left, fit.window.top);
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

    fit_to_screen(window, QApplication::primaryScreen(), std::nullopt);
    window.show();
    // Moved onto another screen: fitted to that one, from where it is.
    QObject::connect(window.windowHandle(), &QWindow::screenChanged, &window,
                     [&window](QScreen* screen) { fit_to_screen(window, screen, window.pos()); });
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
