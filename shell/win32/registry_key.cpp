/*
 * Keeps an open HKEY in a single owner that closes it when the owner goes. It wraps RegOpenKeyExW
 * and RegCreateKeyExW so that each returns such an owner together with the status code, with an
 * empty owner on failure.
 */
#include "shell/win32/registry_key.h"

#include <utility>

namespace trialdesk {

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept {
    if (this != &other) {
        // The old key moves into a temporary that closes it at the end of this block.
        // Self-assignment is skipped so that a key is never closed while still held.
        RegistryKey old(std::exchange(key_, other.release()));
    }
    return *this;
}

RegistryKey::~RegistryKey() {
    if (key_) RegCloseKey(key_);
}

HKEY RegistryKey::release() noexcept {
    return std::exchange(key_, nullptr);
}

RegistryKeyResult open_registry_key(HKEY parent, const std::wstring& path, REGSAM access) {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(parent, path.c_str(), 0, access, &key);
    return {RegistryKey(status == ERROR_SUCCESS ? key : nullptr), status};
}

RegistryKeyResult create_registry_key(HKEY parent, const std::wstring& path, REGSAM access) {
    HKEY key = nullptr;
    const LSTATUS status =
        RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
    return {RegistryKey(status == ERROR_SUCCESS ? key : nullptr), status};
}

}  // namespace trialdesk
