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
    // Its screen is as small as a netbook's, lower than the window, as a
    // large font scale makes many a laptop's screen.
    const QTemporaryDir screens;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.isValid()) {
        QFile config(screens.filePath(QStringLiteral("screens.json")));
        if (!config.open(QIODevice::WriteOnly)) return 1;
        config.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 600,
                                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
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
