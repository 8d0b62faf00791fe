#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "shell/remembered_choices.h"

namespace trialdesk {

// The choices' store in the registry, below HKEY_CURRENT_USER, where
// QSettings would keep them for the organisation "TrialDesk" and the
// application "TrialDesk", and in QSettings' layout: the key
// "listing/directory" is the value "directory" of the subkey "listing",
// a REG_SZ text in UTF-16.
//
// set_value() only collects; save() writes what was collected, each value
// once (remember_choices sets every choice and then saves). Until then
// value() answers what was set, as QSettings does. A value of another type
// than REG_SZ, one with a zero inside it or with no UTF-16 or UTF-8 form,
// or larger than any choice (kLongestValueBytes), reads as nothing.
class RegistryStore final : public ChoicesStore {
public:
    // Relative to HKEY_CURRENT_USER.
    static constexpr std::wstring_view kDefaultPath = L"Software\\TrialDesk\\TrialDesk";
    static constexpr unsigned long kLongestValueBytes = 16 * 1024;

    explicit RegistryStore(std::wstring path = std::wstring(kDefaultPath));

    const std::wstring& path() const { return path_; }

    // False only when the key is there but cannot be opened for reading;
    // a key not made yet (the first run) is an empty store.
    bool readable() const override;
    std::optional<std::string> value(std::string_view key) const override;
    void set_value(std::string_view key, const std::string& text) override;
    // Writes the values set since the last save; a key or text with no
    // registry form (not UTF-8, an empty part of the path) is left out.
    // Nothing is kept for later, written or not.
    void save() override;

private:
    std::wstring path_;
    std::map<std::string, std::string, std::less<>> unsaved_;
};

}  // namespace trialdesk
