#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

#include "shell/qt/qt_text.h"
#include "shell/qt/qt_translations.h"

namespace trialdesk {
namespace {

// What Qt's dialogs call their Cancel button, and its edit boxes' context
// menus the entry that selects all.
QString cancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }
QString select_all() { return QCoreApplication::translate("QLineEdit", "Select All"); }

TEST(QtTranslations, QtSpeaksTheUsersLanguageOrElseChinese) {
    const struct {
        const char* locale;
        const char8_t* cancel;
        const char8_t* select_all;
    } cases[] = {
        {"zh_CN", u8"取消", u8"全选"},
        {"fr_FR", u8"Annuler", u8"Tout sélectionner"},
        {"zh_TW", u8"取消", u8"全部選擇"},
        // Qt has no translation for these: the window's own language.
        {"th_TH", u8"取消", u8"全选"},
        {"C", u8"取消", u8"全选"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QTranslator* translator = install_qt_translations(QLocale(QString::fromLatin1(c.locale)));
        ASSERT_NE(translator, nullptr);
        EXPECT_EQ(cancel(), to_qstring(c.cancel));
        EXPECT_EQ(select_all(), to_qstring(c.select_all));
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));  // none installed: Qt's own English
}

}  // namespace
}  // namespace trialdesk
