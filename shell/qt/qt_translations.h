#pragma once

class QLocale;
class QTranslator;

namespace trialdesk {

// Qt's own texts (the buttons of its dialogs, the edit boxes' context
// menus, the file dialog) in the language of `locale`, or in Chinese
// (Simplified), the window's own language, where Qt has no translation for
// it. Installs the translator in the application, which owns it; gives it,
// or nullptr when no translation could be loaded (Qt then speaks English).
QTranslator* install_qt_translations(const QLocale& locale);

}  // namespace trialdesk
