#include <QGuiApplication>
#include <QScreen>

#include "shell/qt/window_place.h"
#include "shell_fixture.h"

namespace trialdesk {
namespace {

using WindowPlaceTest = testing::ShellTest;

// The tests' screen (1024 x 600) is lower than the window: it starts with
// its top-left corner on the screen, not above it.
TEST_F(WindowPlaceTest, TheWindowStartsWithItsTitleBarOnTheScreen) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(available.height(), window().frameGeometry().height());
    EXPECT_GE(window().frameGeometry().top(), available.top());
    EXPECT_GE(window().frameGeometry().left(), available.left());
}

}  // namespace
}  // namespace trialdesk
