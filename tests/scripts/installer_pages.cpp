// Walks an installer's wizard as a user pressing its default button would,
// and prints what each page shows, for tests/scripts/windows_install_check.sh
// under Wine:
//
//   installer_pages.exe PAGES INSTALLER.exe [ARGUMENT...]
//
// starts the installer and, for each of at most PAGES pages, waits until the
// page is shown with its default button (Next, I Agree, Install, Finish)
// enabled, prints "== page N", the window's title and every shown control's
// class, id and text (check boxes with [x] or [ ]), then presses that button.
// When the installer ends after its last page, prints "== processes" and the
// name of every process then running (what the finish page started). An
// installer still running after PAGES pages is ended. Output is UTF-8; exit
// 1 when a page did not appear within a minute or the installer did not
// start.
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void print(const std::wstring& text)
{
    if (text.empty())
        return;
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

// The text a window holds, asked of the window itself: another process's
// rich edit control keeps its text out of reach of GetWindowText.
std::wstring text_of(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                             &copied))
        return {};
    text.resize(copied);
    return text;
}

std::wstring class_of(HWND window)
{
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

struct Search {
    DWORD process;
    HWND found;
};

// The installer's wizard: its shown top-level dialog.
HWND wizard_of(DWORD process)
{
    Search search{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM state) -> BOOL {
            auto* search = reinterpret_cast<Search*>(state);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == search->process && IsWindowVisible(window) && class_of(window) == L"#32770") {
                search->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The page inside the wizard: a dialog of its own, made anew for each page.
HWND page_of(HWND wizard)
{
    for (HWND child = GetWindow(wizard, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child) && class_of(child) == L"#32770")
            return child;
    }
    return nullptr;
}

void print_controls(HWND wizard)
{
    print(L"title: " + text_of(wizard) + L"\n");
    EnumChildWindows(
        wizard,
        [](HWND control, LPARAM) -> BOOL {
            if (!IsWindowVisible(control))
                return TRUE;
            std::wstring kind = class_of(control);
            if (kind == L"#32770")
                return TRUE;
            std::wstring line = kind + L" " + std::to_wstring(GetDlgCtrlID(control)) + L":";
            LONG style = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
            if (kind == L"Button" && (style == BS_CHECKBOX || style == BS_AUTOCHECKBOX)) {
                DWORD_PTR checked = 0;
                SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &checked);
                line += checked == BST_CHECKED ? L" [x]" : L" [ ]";
            }
            print(line + L" " + text_of(control) + L"\n");
            return TRUE;
        },
        0);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fputs("usage: installer_pages.exe PAGES INSTALLER.exe [ARGUMENT...]\n", stderr);
        return 2;
    }
    int pages = _wtoi(argv[1]);
    std::wstring command = L"\"" + std::wstring(argv[2]) + L"\"";
    for (int i = 3; i < argc; ++i)
        command += L" " + std::wstring(argv[i]);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION installer{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &installer)) {
        std::fprintf(stderr, "installer_pages: cannot start the installer (error %lu)\n", GetLastError());
        return 1;
    }

    HWND last_page = nullptr;
    for (int page = 1; page <= pages; ++page) {
        // Shown, its default button enabled, and so for a quarter of a second:
        // the instfiles page passes by itself when its work is done.
        HWND wizard = nullptr;
        HWND shown = nullptr;
        int steady = 0;
        for (int waited = 0; steady < 5; waited += 50) {
            if (WaitForSingleObject(installer.hProcess, 50) == WAIT_OBJECT_0) {
                if (page == 1) {
                    std::fputs("installer_pages: the installer ended before showing a page\n", stderr);
                    return 1;
                }
                goto ended;
            }
            if (waited > 60000) {
                std::fprintf(stderr, "installer_pages: page %d did not appear within a minute\n", page);
                TerminateProcess(installer.hProcess, 1);
                return 1;
            }
            wizard = wizard_of(installer.dwProcessId);
            HWND now = wizard ? page_of(wizard) : nullptr;
            HWND button = wizard ? GetDlgItem(wizard, IDOK) : nullptr;
            bool ready = now && now != last_page && button && IsWindowEnabled(button);
            steady = ready && now == shown ? steady + 1 : 0;
            shown = ready ? now : nullptr;
        }
        last_page = shown;
        std::printf("== page %d\n", page);
        print_controls(wizard);
        std::fflush(stdout);
        if (page < pages)
            PostMessageW(wizard, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(wizard, IDOK)));
    }
    if (WaitForSingleObject(installer.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(installer.hProcess, 1);
        WaitForSingleObject(installer.hProcess, 10000);
        return 0;
    }

ended:
    std::printf("== processes\n");
    if (HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0); snapshot != INVALID_HANDLE_VALUE) {
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
            print(std::wstring(entry.szExeFile) + L"\n");
        CloseHandle(snapshot);
    }
    return 0;
}
