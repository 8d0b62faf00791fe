#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include "demo/demo_service.h"
#include "support/request_gate.h"
#include "service/controls.h"
#include "shell/qt/app.h"
#include "shell/qt/main_window.h"

namespace trialdesk::testing {

// The real program (App with its window, on the offscreen platform) against
// a demo trial service of its own on 127.0.0.1, with a gate to hold pages.
class ShellTest : public ::testing::Test {
protected:
    ShellTest()
        : demo_({.before_answer = [this](const std::string&, const std::string& target) { gate_.pass(target); }}) {
        EXPECT_TRUE(demo_.start(0));
        app_.emplace(Endpoints::demo(demo_.port()));
    }
    ~ShellTest() override {
        gate_.release_all();
        app_.reset();  // the exit clean-up: waits for every run
    }

    MainWindow& window() { return app_->window(); }

    template <class Widget = QWidget>
    Widget* widget(Control control) {
        return qobject_cast<Widget*>(window().control(control));
    }

    // A left click in the middle of a control, as the user makes it.
    void click(Control control) { QTest::mouseClick(window().control(control), Qt::LeftButton); }

    // Processes the window's events until `condition` holds (false after
    // ten seconds).
    static bool wait_until(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }

    std::string list_target(int page) const { return "/list-" + std::to_string(page) + ".html"; }
    std::string publisher_home_url() const {
        return "http://publisher.trialdesk.localhost:" + std::to_string(demo_.port());
    }
    std::size_t requests_for(const std::string& target_part) const {
        std::size_t count = 0;
        for (const auto& request : demo_.requests()) count += request.find(target_part) != std::string::npos;
        return count;
    }

    RequestGate gate_;
    demo::DemoService demo_;
    std::optional<App> app_;
};

}  // namespace trialdesk::testing
