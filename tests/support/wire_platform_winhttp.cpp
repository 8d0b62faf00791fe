#include "support/wire_platform.h"

#include <windows.h>

namespace trialdesk::test_support {

namespace {

// Wine's ntdll names its version; Windows' has no such function.
bool under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

std::string empty_header_line(std::string_view name) {
    return std::string(name) + ": ";
}

bool high_bytes_reach_the_server() {
    return !under_wine();
}

bool interim_answers_are_passed_over() {
    return !under_wine();
}

}  // namespace trialdesk::test_support
