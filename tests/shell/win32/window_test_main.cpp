#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include "http/http_library.h"

int main(int argc, char** argv) {
    const trialdesk::HttpLibrary library;  // once, before any thread starts
    // The picture box decodes through a COM library on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (SUCCEEDED(com)) CoUninitialize();
    return result;
}
