// TrialDesk for Windows: the program's entry. It reads no arguments; the
// window holds every setting, and brings back the user's choices of the
// last run from the registry.
#include <windows.h>

#include "http/http_library.h"
#include "service/endpoints.h"
#include "shell/win32/app.h"
#include "shell/win32/com_apartment.h"
#include "shell/win32/registry_store.h"
#include "shell/win32/tray_notifier.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The picture box decodes through the Windows Imaging Component, a COM
    // library, on this thread.
    const trialdesk::ComApartment com;
    const trialdesk::HttpLibrary http_library;  // once, before any thread starts
    int result = 0;
    {
        // HKEY_CURRENT_USER\Software\TrialDesk\TrialDesk
        trialdesk::RegistryStore choices;
        // The notices at the end of a run, in the notification area.
        trialdesk::TrayNotifier notifier;
        // The record of applications in %LOCALAPPDATA%\TrialDesk.
        trialdesk::App app(trialdesk::Endpoints::built_in(),
                           {.choices = &choices,
                            .quit_when_closed = true,
                            .setup = {.record_file = trialdesk::default_record_file(), .notifier = &notifier}});
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (app.pre_translate(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        result = static_cast<int>(message.wParam);
    }
    return result;
}
