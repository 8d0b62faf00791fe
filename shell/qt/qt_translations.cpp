/*
 * Loads Qt's qtbase translation for the locale from Qt's translations folder, falls back to the
 * Simplified Chinese file, and installs whichever loaded in the application, which is its parent.
 */
#include "shell/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace trialdesk {

QTranslator* install_qt_translations(const QLocale& locale) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qtbase" holds the texts of Qt's widgets and dialogs.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
        !translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        // Neither file loaded: nothing else holds the translator, so it is freed here.
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

}  // namespace trialdesk
