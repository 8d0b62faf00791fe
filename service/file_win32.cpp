/*
 * Writes whole buffers with repeated WriteFile calls, and looks up known folders, freeing the
 * shell's string with CoTaskMemFree.
 */
#include "service/file_win32.h"

namespace trialdesk {

namespace {

struct TaskMemoryFreer {
    void operator()(wchar_t* memory) const noexcept { CoTaskMemFree(memory); }
};

}  // namespace

bool write_all(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // Caps each call at 1 GiB so the count fits a DWORD; 3 GiB takes at least three calls.
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        // A zero-byte write fails rather than looping forever.
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

std::filesystem::path known_folder(const KNOWNFOLDERID& id) {
    wchar_t* raw = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw);
    const std::unique_ptr<wchar_t, TaskMemoryFreer> folder(raw);  // to be freed whether or not the call succeeded
    if (FAILED(result) || !folder) return {};
    return std::filesystem::path(folder.get());
}

}  // namespace trialdesk
