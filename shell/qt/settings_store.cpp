/*
 * Keeps the remembered choices as text values in the per-user native QSettings store named
 * TrialDesk. Keys arrive as UTF-8, and a value is only given back when it is stored as a string.
 */
#include "shell/qt/settings_store.h"

namespace trialdesk {

namespace {

QString key_of(std::string_view key) {
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

SettingsStore::SettingsStore()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TrialDesk"), QStringLiteral("TrialDesk")) {}

bool SettingsStore::readable() const {
    return settings_.status() == QSettings::NoError;
}

std::optional<std::string> SettingsStore::value(std::string_view key) const {
    const QVariant value = settings_.value(key_of(key));
    // A list ("a, b") or a serialised value ("@Variant(…)") is no text.
    if (!value.isValid() || value.userType() != QMetaType::QString) return std::nullopt;
    return value.toString().toStdString();
}

void SettingsStore::set_value(std::string_view key, const std::string& text) {
    settings_.setValue(key_of(key), QString::fromStdString(text));
}

void SettingsStore::save() {
    // sync() writes pending changes and rereads the store; its resulting status is what readable()
    // then reports.
    settings_.sync();
}

}  // namespace trialdesk
