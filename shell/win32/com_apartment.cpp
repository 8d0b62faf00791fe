#include "shell/win32/com_apartment.h"

#include <objbase.h>

namespace trialdesk {

// S_FALSE (already initialised on this thread) counts too: each successful
// call, S_FALSE included, is balanced by one CoUninitialize.
ComApartment::ComApartment()
    : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

ComApartment::~ComApartment() {
    if (ok_) CoUninitialize();
}

}  // namespace trialdesk
