#pragma once

#include <memory>

class QSettings;

namespace trialdesk {

class MainWindow;

// The user's choices from one run of the program to the next: the account
// name, the directory, category, sort order and directions, the filters,
// the page limit and the interval. Never the password, never a cookie.

// Where they are kept: the platform's usual settings store for TrialDesk
// (on Linux an INI file under ~/.config/TrialDesk/).
std::unique_ptr<QSettings> choices_store();

// Puts the stored choices into the window at start-up, before the user
// touches it. A value that is missing, unreadable or out of the range the
// control allows leaves the form's own value. The sort combo boxes follow
// the sort radio button that comes back, as the sort interlock sets them.
void restore_choices(MainWindow& window, QSettings& store);

// Stores the choices as the window shows them now.
void remember_choices(const MainWindow& window, QSettings& store);

}  // namespace trialdesk
