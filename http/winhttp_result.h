#pragma once

#include <windows.h>

#include "http/request_failure.h"

namespace trialdesk {

// Why a WinHTTP request brought no answer, from the error its call or its
// callback reported (WinHTTP's ERROR_WINHTTP_* codes), in one place.
RequestFailure request_failure(DWORD error);

}  // namespace trialdesk
