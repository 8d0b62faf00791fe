#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include "shell/qt/settings_store.h"
#include "url_catcher.h"

namespace {

// Every test starts with no remembered choices, as on a first run.
class FreshChoices : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        trialdesk::SettingsStore store;
        store.settings().clear();
        store.settings().sync();
        QFile::remove(store.settings().fileName());
    }
};

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);  // once, before any thread starts
    // No display needed: ctest sets the offscreen platform, and so does a
    // run by hand or the test discovery at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A laptop's screen, where the form fits as laid out, first; then a
    // netbook's and a 1280 x 800 one at 150 % (in logical pixels), both
    // lower than the form, on which the window makes its form smaller; then
    // 1920 x 1080 screens at 125, 150 and 200 %, roomy enough for the form. Qt's offscreen
    // platform orders screens by name, and the first is the primary one.
    const QTemporaryDir screens;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.isValid()) {
        QFile config(screens.filePath(QStringLiteral("screens.json")));
        if (!config.open(QIODevice::WriteOnly)) return 1;
        config.write(R"({"screens": [
            {"name": "0 laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "1 netbook", "x": 1366, "y": 0, "width": 1024, "height": 600,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "2 dense", "x": 2390, "y": 0, "width": 853, "height": 533,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.5},
            {"name": "3 wide at 125 %", "x": 3243, "y": 0, "width": 1536, "height": 864,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.25},
            {"name": "4 wide at 150 %", "x": 4779, "y": 0, "width": 1280, "height": 720,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.5},
            {"name": "5 wide at 200 %", "x": 6059, "y": 0, "width": 1920, "height": 1080,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})");
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    }
    int result = 0;
    {
        QApplication qt(argc, argv);
        // The window remembers choices between runs: never in the user's own
        // settings, always in a folder of this run's.
        QStandardPaths::setTestModeEnabled(true);
        const QTemporaryDir settings;
        if (!settings.isValid()) return 1;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        trialdesk::testing::QuietBrowser::install();
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new FreshChoices);
        result = RUN_ALL_TESTS();
    }
    curl_global_cleanup();
    return result;
}
