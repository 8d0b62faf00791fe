// What every Windows program carries in its resources, read back as
// Windows reads it: the icon group with its six sizes, the manifest, the
// version information with its Chinese description; and, for this test
// program (which carries them too), what the manifest does to the process.
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "program_files.h"  // kProgramFiles and kVersion, from the build

namespace trialdesk {
namespace {

// The descriptions the programs' files show, written here for the test so
// that a resource compiler reading the Chinese wrongly is caught.
struct Expected {
    std::string_view target;
    std::u8string_view description;
};
constexpr Expected kExpected[] = {
    {"trialdesk", u8"TrialDesk 试用助手"},
    {"trialdesk-demo", u8"TrialDesk 演示服务"},
    {"win32_resources_tests", u8"TrialDesk 资源测试"},
};

std::wstring wide(std::u8string_view utf8) {
    std::wstring out(utf8.size(), L'\0');
    const int units = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(utf8.data()),
                                          static_cast<int>(utf8.size()), out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(units > 0 ? units : 0));
    return out;
}

std::wstring wide(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// The program file's path: beside this test program, as the build lays it out.
std::wstring program_path(std::wstring_view relative) {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return self.substr(0, self.find_last_of(L"\\/") + 1) + std::wstring(relative);
}

struct ModuleFree {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree>;

// The resource types by number: RT_ICON and its kin are narrow-character
// names unless UNICODE is defined.
const LPCWSTR kIcon = MAKEINTRESOURCEW(3);
const LPCWSTR kGroupIcon = MAKEINTRESOURCEW(14);
const LPCWSTR kManifest = MAKEINTRESOURCEW(24);

std::string_view resource(HMODULE module, WORD id, LPCWSTR type) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) return {};
    return {static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found)};
}

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bit_count;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

std::wstring version_string(const std::vector<BYTE>& info, const wchar_t* name) {
    struct Translation {
        WORD language, code_page;
    };
    Translation* translation = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &size) ||
        size < sizeof(Translation))
        return L"(no translation)";
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->code_page, name);
    wchar_t* text = nullptr;
    if (!VerQueryValueW(info.data(), path, reinterpret_cast<void**>(&text), &size)) return L"(none)";
    return std::wstring(text, size > 0 ? size - 1 : 0);
}

}  // namespace

void PrintTo(const ProgramFile& program, std::ostream* out) {
    *out << program.target;
}

namespace {

class ProgramResources : public ::testing::TestWithParam<ProgramFile> {};

TEST_P(ProgramResources, IconGroupHasTheSixSizesAndWindowsTakesThem) {
    const ProgramFile& program = GetParam();
    const Module module(LoadLibraryExW(program_path(program.path).c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module) << GetLastError();
    const std::string_view group = resource(module.get(), 1, kGroupIcon);
    ASSERT_GE(group.size(), sizeof(GroupIconHeader));
    GroupIconHeader header;
    std::memcpy(&header, group.data(), sizeof header);
    EXPECT_EQ(header.type, 1);  // icons, not cursors
    ASSERT_EQ(header.count, 6);
    ASSERT_EQ(group.size(), sizeof header + header.count * sizeof(GroupIconEntry));
    const int sizes[] = {16, 32, 48, 64, 128, 256};
    for (int i = 0; i < header.count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + sizeof header + static_cast<std::size_t>(i) * sizeof entry, sizeof entry);
        SCOPED_TRACE(sizes[i]);
        EXPECT_EQ(entry.width, sizes[i] % 256);  // 0 for 256
        EXPECT_EQ(entry.height, sizes[i] % 256);
        EXPECT_EQ(entry.bit_count, 32);
        const std::string_view image = resource(module.get(), entry.id, kIcon);
        ASSERT_EQ(image.size(), entry.bytes);
        // The largest PNG-compressed, the others bitmaps (header, colours, mask).
        if (sizes[i] == 256) {
            EXPECT_EQ(image.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
        } else {
            BITMAPINFOHEADER bitmap;
            ASSERT_GE(image.size(), sizeof bitmap);
            std::memcpy(&bitmap, image.data(), sizeof bitmap);
            EXPECT_EQ(bitmap.biWidth, sizes[i]);
            EXPECT_EQ(bitmap.biHeight, 2 * sizes[i]);
        }
    }
    // The entry Windows picks for a size, and an icon made of it.
    for (int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        auto* bytes = reinterpret_cast<BYTE*>(const_cast<char*>(group.data()));
        const int id = LookupIconIdFromDirectoryEx(bytes, TRUE, size, size, LR_DEFAULTCOLOR);
        const std::string_view image = resource(module.get(), static_cast<WORD>(id), kIcon);
        ASSERT_FALSE(image.empty());
        HICON icon = CreateIconFromResourceEx(reinterpret_cast<BYTE*>(const_cast<char*>(image.data())),
                                              static_cast<DWORD>(image.size()), TRUE, 0x00030000, size, size,
                                              LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST_P(ProgramResources, ManifestAsksForCommonControls6AndPerMonitorDpi) {
    const ProgramFile& program = GetParam();
    const Module module(LoadLibraryExW(program_path(program.path).c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module) << GetLastError();
    const std::string manifest(resource(module.get(), 1, kManifest));
    for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                             ">PerMonitorV2, PerMonitor</dpiAwareness>", ">true/pm</dpiAware>",
                             "<requestedExecutionLevel level=\"asInvoker\"",
                             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(manifest.find("<activeCodePage"), std::string::npos);  // UTF-8 never assumed
}

TEST_P(ProgramResources, VersionInformationNamesTheProgramInChinese) {
    const ProgramFile& program = GetParam();
    const std::wstring path = program_path(program.path);
    DWORD ignored = 0;
    std::vector<BYTE> info(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(info.empty()) << GetLastError();
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, kVersion.ms);
    EXPECT_EQ(fixed->dwFileVersionLS, kVersion.ls);
    EXPECT_EQ(fixed->dwProductVersionMS, kVersion.ms);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    const Expected* expected = nullptr;
    for (const Expected& e : kExpected)
        if (e.target == program.target) expected = &e;
    ASSERT_NE(expected, nullptr) << program.target << " has no expected description here";
    EXPECT_EQ(version_string(info, L"FileDescription"), wide(expected->description));
    EXPECT_EQ(version_string(info, L"CompanyName"), L"TrialDesk");
    EXPECT_EQ(version_string(info, L"ProductName"), L"TrialDesk");
    EXPECT_EQ(version_string(info, L"FileVersion"), wide(kVersion.text));
    EXPECT_EQ(version_string(info, L"ProductVersion"), wide(kVersion.text));
    EXPECT_EQ(version_string(info, L"OriginalFilename"), std::wstring(program.path.substr(program.path.rfind(L'/') + 1)));
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources, ::testing::ValuesIn(kProgramFiles),
                         [](const auto& test) {
                             std::string name(test.param.target);
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// This program's own manifest at work: the list view and status bar of
// common controls 6, and a thread aware of each monitor's DPI.
TEST(ProgramManifest, ProcessGetsCommonControls6AndPerMonitorDpiAwareness) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    // Version 6 lives in the side-by-side store, version 5 in system32;
    // both tell DllGetVersion 5.81 under Wine, so the path says which.
    HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(comctl, path.data(), static_cast<DWORD>(path.size())));
    CharLowerW(path.data());
    EXPECT_NE(path.find(L"\\winsxs\\amd64_microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::wstring::npos)
        << std::string(path.begin(), path.end());

    // Wine makes every process per-monitor aware, manifest or not; on
    // Windows only the manifest does.
    const DPI_AWARENESS_CONTEXT context = GetThreadDpiAwarenessContext();
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(context), DPI_AWARENESS_PER_MONITOR_AWARE);
}

}  // namespace
}  // namespace trialdesk
