// TrialDesk for Windows: the program's entry. It reads no arguments; the
// window holds every setting, and brings back the user's choices of the
// last run from the registry.
#include <windows.h>
#include <objbase.h>

#include "http/http_library.h"
#include "service/endpoints.h"
#include "shell/win32/app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The picture box decodes through the Windows Imaging Component, a COM
    // library, on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const trialdesk::HttpLibrary http_library;  // once, before any thread starts
    int result = 0;
    {
        trialdesk::App app(trialdesk::Endpoints::built_in(), {.choices = nullptr, .quit_when_closed = true});
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (app.pre_translate(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        result = static_cast<int>(message.wParam);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return result;
}
