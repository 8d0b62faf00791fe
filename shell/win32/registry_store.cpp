#include "shell/win32/registry_store.h"

#include <windows.h>

#include <algorithm>

#include "shell/win32/registry_key.h"

namespace trialdesk {

namespace {

// UTF-8 to UTF-16 and back, refusing what is not well formed (a lone
// surrogate, an overlong form) instead of putting U+FFFD in its place, and
// a zero inside, which no registry text holds.
std::optional<std::wstring> utf16_of(std::string_view utf8) {
    if (utf8.empty()) return std::wstring();
    if (utf8.size() > RegistryStore::kLongestValueBytes) return std::nullopt;
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(utf8.size(), L'\0');  // never more UTF-16 units than UTF-8 bytes
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), size);
    if (units <= 0) return std::nullopt;
    wide.resize(static_cast<std::size_t>(units));
    if (wide.find(L'\0') != std::wstring::npos) return std::nullopt;  // no part of a text
    return wide;
}

std::optional<std::string> utf8_of(std::wstring_view wide) {
    if (wide.empty()) return std::string();
    const int units = static_cast<int>(wide.size());
    std::string utf8(3 * wide.size(), '\0');  // three UTF-8 bytes at most for each UTF-16 unit
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), units, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, nullptr);
    if (size <= 0) return std::nullopt;
    utf8.resize(static_cast<std::size_t>(size));
    return utf8;
}

// Where a key is kept: the subkey of the store's path (its parts but the
// last, "\"-separated) and the value's name (its last part).
struct Place {
    std::wstring subkey;
    std::wstring name;
};

std::optional<Place> place_of(std::string_view key) {
    const std::optional<std::wstring> wide = utf16_of(key);
    if (!wide || wide->empty() || wide->find(L'\\') != std::wstring::npos) return std::nullopt;
    if (wide->front() == L'/' || wide->back() == L'/' || wide->find(L"//") != std::wstring::npos)
        return std::nullopt;
    const std::size_t slash = wide->rfind(L'/');
    if (slash == std::wstring::npos) return Place{std::wstring(), *wide};
    Place place{wide->substr(0, slash), wide->substr(slash + 1)};
    std::replace(place.subkey.begin(), place.subkey.end(), L'/', L'\\');
    return place;
}

std::wstring joined(const std::wstring& path, const std::wstring& subkey) {
    return subkey.empty() ? path : path + L'\\' + subkey;
}

// A REG_SZ value's text. The registry keeps a value's bytes as they were
// written: a terminating zero may be missing, or doubled.
std::optional<std::string> read_text(HKEY key, const std::wstring& name) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ || size > RegistryStore::kLongestValueBytes || size % sizeof(wchar_t) != 0)
        return std::nullopt;
    std::wstring text(size / sizeof(wchar_t), L'\0');
    // Changed in between to something larger: ERROR_MORE_DATA, nothing read.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ || size % sizeof(wchar_t) != 0)
        return std::nullopt;
    text.resize(size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    if (text.find(L'\0') != std::wstring::npos) return std::nullopt;  // a text that the store never writes
    return utf8_of(text);
}

bool write_text(const std::wstring& path, const Place& place, const std::wstring& text) {
    const RegistryKeyResult key = create_registry_key(HKEY_CURRENT_USER, joined(path, place.subkey), KEY_SET_VALUE);
    if (!key.key) return false;
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));  // with its terminating zero
    return RegSetValueExW(key.key.get(), place.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          bytes) == ERROR_SUCCESS;
}

}  // namespace

RegistryStore::RegistryStore(std::wstring path) : path_(std::move(path)) {}

bool RegistryStore::readable() const {
    const RegistryKeyResult key = open_registry_key(HKEY_CURRENT_USER, path_, KEY_READ);
    return key.status == ERROR_SUCCESS || key.status == ERROR_FILE_NOT_FOUND;
}

std::optional<std::string> RegistryStore::value(std::string_view key) const {
    if (const auto unsaved = unsaved_.find(key); unsaved != unsaved_.end()) return unsaved->second;
    const std::optional<Place> place = place_of(key);
    if (!place) return std::nullopt;
    const RegistryKeyResult opened = open_registry_key(HKEY_CURRENT_USER, joined(path_, place->subkey), KEY_QUERY_VALUE);
    if (!opened.key) return std::nullopt;
    return read_text(opened.key.get(), place->name);
}

void RegistryStore::set_value(std::string_view key, const std::string& text) {
    unsaved_.insert_or_assign(std::string(key), text);
}

void RegistryStore::save() {
    for (const auto& [key, text] : unsaved_) {
        const std::optional<Place> place = place_of(key);
        const std::optional<std::wstring> wide = utf16_of(text);
        if (place && wide) write_text(path_, *place, *wide);
    }
    unsaved_.clear();
}

}  // namespace trialdesk
