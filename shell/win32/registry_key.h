#pragma once

#include <windows.h>

#include <string>

namespace trialdesk {

// The one owner of an open registry key: closed when the owner goes.
class RegistryKey {
public:
    RegistryKey() = default;
    explicit RegistryKey(HKEY key) : key_(key) {}
    RegistryKey(RegistryKey&& other) noexcept : key_(other.release()) {}
    RegistryKey& operator=(RegistryKey&& other) noexcept;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey();

    HKEY get() const noexcept { return key_; }
    explicit operator bool() const noexcept { return key_ != nullptr; }
    HKEY release() noexcept;

private:
    HKEY key_ = nullptr;
};

// A key opened or created below `parent`, with the system's result code
// (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ...).
struct RegistryKeyResult {
    RegistryKey key;
    LSTATUS status = ERROR_SUCCESS;
};

RegistryKeyResult open_registry_key(HKEY parent, const std::wstring& path, REGSAM access);
// Creates the missing keys of `path` on the way.
RegistryKeyResult create_registry_key(HKEY parent, const std::wstring& path, REGSAM access);

}  // namespace trialdesk
