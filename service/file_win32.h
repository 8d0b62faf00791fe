#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <type_traits>

#include <windows.h>
#include <shlobj.h>

namespace trialdesk {

// One owner for a file's HANDLE (never INVALID_HANDLE_VALUE: check first).
struct FileCloser {
    void operator()(HANDLE file) const noexcept { CloseHandle(file); }
};
using OwnedFile = std::unique_ptr<std::remove_pointer_t<HANDLE>, FileCloser>;

// Writes every byte, as many calls as it takes; a short write (a full disk)
// is a failure.
bool write_all(HANDLE file, std::string_view bytes);

// One of the user's known folders (SHGetKnownFolderPath); empty when the
// system names none.
std::filesystem::path known_folder(const KNOWNFOLDERID& id);

}  // namespace trialdesk
