/*
 * Puts UTF-16 text on the Windows clipboard as CF_UNICODETEXT, and reads it back. One scope object
 * keeps the clipboard open while it lives. A unique_ptr frees the global block unless ownership
 * has passed to the clipboard.
 */
#include "shell/win32/clipboard.h"

#include <cstring>
#include <memory>
#include <type_traits>

namespace trialdesk {

namespace {

// The clipboard is open while one of these lives.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~OpenClipboardScope() {
        if (open_) CloseClipboard();
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

struct GlobalFreer {
    void operator()(HGLOBAL memory) const noexcept { GlobalFree(memory); }
};
using OwnedGlobal = std::unique_ptr<std::remove_pointer_t<HGLOBAL>, GlobalFreer>;

}  // namespace

bool put_on_clipboard(HWND owner, std::wstring_view text) {
    // One wchar_t more than the text for the terminator: five characters take 12 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    OwnedGlobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory) return false;
    auto* target = static_cast<wchar_t*>(GlobalLock(memory.get()));
    // Returning here frees the block through OwnedGlobal.
    if (target == nullptr) return false;
    std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
    target[text.size()] = L'\0';
    // The block is unlocked before the clipboard is opened, so the clipboard is held only for the
    // short steps below.
    GlobalUnlock(memory.get());

    OpenClipboardScope clipboard(owner);
    // EmptyClipboard drops what was there before and makes `owner` the clipboard's owner.
    if (!clipboard || !EmptyClipboard()) return false;
    // When SetClipboardData fails, the block is still ours and is freed on return.
    if (!SetClipboardData(CF_UNICODETEXT, memory.get())) return false;
    (void)memory.release();  // the clipboard owns it now
    return true;
}

std::wstring clipboard_text(HWND owner) {
    OpenClipboardScope clipboard(owner);
    if (!clipboard) return {};
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) return {};
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (text == nullptr) return {};
    // Bounded by the memory block: a text without its terminator ends there.
    const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
    std::wstring result(text, wcsnlen(text, capacity));
    // The copy is made before unlocking. The handle stays the clipboard's and is never freed here.
    GlobalUnlock(data);
    return result;
}

}  // namespace trialdesk
