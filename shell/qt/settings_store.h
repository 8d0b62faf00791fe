#pragma once

#include <memory>

#include <QSettings>

#include "shell/remembered_choices.h"

namespace trialdesk {

// The choices' store through QSettings: on Linux an INI file under
// ~/.config/TrialDesk/, where Qt keeps every program's settings.
class SettingsStore final : public ChoicesStore {
public:
    SettingsStore();

    bool readable() const override;
    std::optional<std::string> value(std::string_view key) const override;
    void set_value(std::string_view key, const std::string& text) override;
    void save() override;

    QSettings& settings() { return settings_; }

private:
    QSettings settings_;
};

}  // namespace trialdesk
