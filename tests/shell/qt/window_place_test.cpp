#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>

#include "shell/form_layout.h"
#include "shell_fixture.h"

namespace trialdesk {
namespace {

using WindowPlaceTest = testing::ShellTest;

QScreen* screen_named(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name) return screen;
    return nullptr;
}

// Moved onto a screen lower than the form, the window makes the whole form
// smaller, font and all, until it lies on the screen's free area with every
// control; back on a screen where it fits, the form is as laid out again.
TEST_F(WindowPlaceTest, TheWholeFormOnEachScreenItMovesTo) {
    const struct {
        const char* screen;
        FormScale scale;
    } cases[] = {
        {"1 netbook", {11, 12}},  // 1024 x 600
        {"2 dense", {10, 12}},    // 1280 x 800 at 150 %: 853 x 533 logical pixels
        {"0 laptop", {1, 1}},     // 1366 x 768
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        QScreen* screen = screen_named(QString::fromLatin1(c.screen));
        ASSERT_NE(screen, nullptr);
        window().windowHandle()->setScreen(screen);
        EXPECT_EQ(window().scale(), c.scale);
        EXPECT_EQ(window().size(), QSize(c.scale.apply(kClientWidth), c.scale.apply(kClientHeight)));
        EXPECT_EQ(window().minimumSize(), window().maximumSize());  // still a fixed frame
        EXPECT_TRUE(screen->availableGeometry().contains(window().frameGeometry()));
        EXPECT_EQ(window().control(Control::标签2)->font().pixelSize(), c.scale.apply(kFormFontPixels));
        // Every control within the window, the status bar along its bottom.
        for (const FormControl& entry : form_controls()) {
            SCOPED_TRACE(form_name(entry.control));
            const QWidget* control = window().control(entry.control);
            const QRect place(control->mapTo(&window(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(window().rect().contains(place));
        }
        EXPECT_EQ(window().control(Control::状态条1)->geometry().bottom(), window().height() - 1);
    }
}

}  // namespace
}  // namespace trialdesk
