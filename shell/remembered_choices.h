#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "service/window_ops.h"

namespace trialdesk {

// Where the user's choices are kept between runs: the platform's usual
// settings store for the program (an INI file on Linux, the registry on
// Windows). Keys are paths such as "listing/directory"; values are UTF-8
// texts.
class ChoicesStore {
public:
    virtual ~ChoicesStore() = default;
    // Whether the store could be read at all; an unreadable one is left alone.
    virtual bool readable() const = 0;
    // The text stored under `key`; nothing when there is none, or when
    // what is there is no text.
    virtual std::optional<std::string> value(std::string_view key) const = 0;
    virtual void set_value(std::string_view key, const std::string& text) = 0;
    // Writes what was set through to where it is kept.
    virtual void save() = 0;
};

// The user's choices from one run of the program to the next: the account
// name, the directory, category, sort order and directions, the filters,
// the page limit and the interval. Never the password, never a cookie.

// Puts the stored choices into the window at start-up, before the user
// touches it. A value that is missing, unreadable or out of the range the
// control allows leaves the form's own value. The sort combo boxes follow
// the sort radio button that comes back, as the sort interlock sets them.
void restore_choices(WindowOps& window, const ChoicesStore& store);

// Stores the choices as the window shows them now.
void remember_choices(const WindowOps& window, ChoicesStore& store);

}  // namespace trialdesk
