// The choices' store in the registry, on a key of each test's own below
// HKEY_CURRENT_USER, deleted afterwards: texts as QSettings keeps them, and
// values of any other kind read as nothing.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/remembered_choices_cases.h"
#include "shell/win32/registry_key.h"
#include "shell/win32/registry_store.h"

namespace trialdesk {
namespace {

using namespace testing;
using Bytes = std::vector<BYTE>;

// The bytes of a UTF-16 text as the registry keeps them, without a
// terminating zero unless the text has one.
Bytes bytes_of(std::wstring_view text) {
    // The byte count is the character count times sizeof(wchar_t), so bytes_of(L"25") gives four
    // bytes. A std::wstring holding L'\0' keeps its zeros here, while a plain wide literal stops
    // at its first zero.
    Bytes bytes(text.size() * sizeof(wchar_t));
    std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

// A u8 literal has type const char8_t[], which C++20 no longer turns into std::string directly, so
// the same bytes are reinterpreted as char.
std::string utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// One value as the registry reports it, compared by type and by every byte. A wrong type, or one
// zero more or fewer, fails the comparison.
struct RawValue {
    DWORD type = REG_NONE;
    Bytes bytes;
    bool operator==(const RawValue&) const = default;
};

class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two processes running the same test off one key. The narrow test
        // name is widened one char at a time, which carries ASCII names over unchanged.
        const std::string name = std::string(test->name()) + "-" + std::to_string(GetCurrentProcessId());
        path_ = L"Software\\TrialDesk\\Tests\\" + std::wstring(name.begin(), name.end());
        // Clears whatever an earlier run left under this name, so every test starts with no key at
        // all.
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
    void TearDown() override {
        // Removes the test's key together with every subkey and value the test wrote.
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\TrialDesk\\Tests");  // when no other test's key is left
    }

    // An empty subkey means the test's key itself, which is where a key with no slash, such as
    // "top", is kept.
    std::wstring below(const std::wstring& subkey) const { return subkey.empty() ? path_ : path_ + L"\\" + subkey; }

    // Exactly these bytes: the system adds a terminating zero that the
    // caller left out when one follows in memory, so none does here.
    void put(const std::wstring& subkey, const std::wstring& name, DWORD type, const Bytes& bytes) const {
        const RegistryKeyResult key = create_registry_key(HKEY_CURRENT_USER, below(subkey), KEY_SET_VALUE);
        ASSERT_TRUE(key.key) << key.status;
        Bytes padded = bytes;
        // No 0xFF byte is a zero, so nothing just past the data can be taken for a terminator,
        // whatever the case's own bytes end with.
        padded.insert(padded.end(), {0xFF, 0xFF, 0xFF, 0xFF});
        ASSERT_EQ(RegSetValueExW(key.key.get(), name.c_str(), 0, type, padded.data(), static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
        // Reading the value back proves the setup wrote exactly the case's type and bytes, so a
        // failing case points at the store rather than at the setup.
        ASSERT_EQ(raw(subkey, name), (RawValue{type, bytes}));
    }

    std::optional<RawValue> raw(const std::wstring& subkey, const std::wstring& name) const {
        const RegistryKeyResult key = open_registry_key(HKEY_CURRENT_USER, below(subkey), KEY_QUERY_VALUE);
        // A missing key and a missing value both give nullopt. A value with no bytes gives a
        // RawValue with an empty vector.
        if (!key.key) return std::nullopt;
        RawValue value;
        DWORD size = 0;
        // With a null data pointer this call only reports the type and the size in bytes.
        if (RegQueryValueExW(key.key.get(), name.c_str(), nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS)
            return std::nullopt;
        value.bytes.resize(size);
        if (RegQueryValueExW(key.key.get(), name.c_str(), nullptr, &value.type, value.bytes.data(), &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        // Trims the buffer to the size the second call reports having written.
        value.bytes.resize(size);
        return value;
    }

    // Every value below the test's key, by "subkey\name".
    std::vector<std::pair<std::wstring, RawValue>> all_values(const std::wstring& subkey = L"") const {
        std::vector<std::pair<std::wstring, RawValue>> values;
        const RegistryKeyResult key = open_registry_key(HKEY_CURRENT_USER, below(subkey), KEY_READ);
        if (!key.key) return values;
        // Room for a 255-character name plus its zero.
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            // The length is set again on each call because every call overwrites it with the
            // name's length.
            DWORD length = 256;
            if (RegEnumValueW(key.key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            // Each value is read again through raw() and keyed as subkey + "\" + name. A value of
            // the test's key itself comes out as "\top", with a leading backslash.
            if (auto value = raw(subkey, name)) values.emplace_back(subkey + L"\\" + name, *value);
        }
        for (DWORD i = 0;; ++i) {
            DWORD length = 256;
            if (RegEnumKeyExW(key.key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            // Subkeys are walked by recursion, so "a" then "b" yields the relative path "a\b" and
            // every value below is collected.
            auto inner = all_values(subkey.empty() ? std::wstring(name) : subkey + L"\\" + name);
            values.insert(values.end(), inner.begin(), inner.end());
        }
        return values;
    }

    // Open succeeds only when the test's own key exists. The tests use this to show that reading
    // or setting, without a save, creates no key.
    bool key_exists() const { return open_registry_key(HKEY_CURRENT_USER, path_, KEY_READ).status == ERROR_SUCCESS; }

    std::wstring path_;
};

TEST_F(RegistryStoreTest, TextsComeBackAfterTheSaveAndNotBefore) {
    const struct {
        const char* key;
        std::string text;
    } cases[] = {
        {"account/name", utf8(u8"张三")},
        {"account/other", utf8(u8"試用 ü €")},
        {"listing/directory", "1"},
        {"apply/interval", "120000"},
        {"sort/order", ""},
        {"outside/plane", utf8(u8"\U0001F600x")},  // a surrogate pair in UTF-16
        {"top", "level"},                         // a value of the store's own key
        {"a/b/c", "deep"},
    };
    RegistryStore store(path_);
    // The store is readable even though its key does not exist yet.
    EXPECT_TRUE(store.readable());
    for (const auto& c : cases) store.set_value(c.key, c.text);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.value(c.key), c.text);              // what was set, as QSettings answers
        EXPECT_EQ(RegistryStore(path_).value(c.key), std::nullopt);  // but nothing written yet
    }
    // Setting every case created nothing in the registry; only save() writes.
    EXPECT_FALSE(key_exists());
    store.save();
    // A fresh store reads from the registry, so these reads check what save() wrote rather than
    // what the first store holds in memory.
    const RegistryStore next(path_);
    EXPECT_TRUE(next.readable());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(next.value(c.key), c.text);
    }
    // A second save writes only what was set since.
    store.set_value("account/name", "li");
    store.save();
    EXPECT_EQ(RegistryStore(path_).value("account/name"), "li");
    // An earlier value survives the second save.
    EXPECT_EQ(RegistryStore(path_).value("listing/directory"), "1");
}

TEST_F(RegistryStoreTest, LaidOutAsQSettingsLaysThemOut) {
    // The path a store uses when it is given none.
    EXPECT_EQ(RegistryStore().path(), L"Software\\TrialDesk\\TrialDesk");
    RegistryStore store(path_);
    store.set_value("account/name", utf8(u8"张三"));
    store.set_value("a/b/c", "x");
    store.set_value("top", "y");
    store.save();
    // U+5F20 U+4E09 in UTF-16LE, with the terminating zero.
    EXPECT_EQ(raw(L"account", L"name"), (RawValue{REG_SZ, {0x20, 0x5F, 0x09, 0x4E, 0, 0}}));
    // One character in UTF-16LE is two bytes, so "x" plus its terminating zero is four bytes.
    EXPECT_EQ(raw(L"a\\b", L"c"), (RawValue{REG_SZ, {'x', 0, 0, 0}}));
    EXPECT_EQ(raw(L"", L"top"), (RawValue{REG_SZ, {'y', 0, 0, 0}}));
    // "a/b/c" became the value c under the subkey a\b. No other value was written.
    EXPECT_EQ(all_values().size(), 3u);
}

TEST_F(RegistryStoreTest, WhatIsNoTextReadsAsNothing) {
    using namespace std::string_literals;
    const DWORD number = 25;
    Bytes dword(sizeof number);
    // A REG_DWORD's data is the number's four bytes in memory order.
    std::memcpy(dword.data(), &number, sizeof number);
    Bytes odd = bytes_of(L"25");
    // L"25" is four bytes, and one more makes five, which is not a whole number of UTF-16 units.
    odd.push_back('5');
    const struct {
        const char* what;
        DWORD type;
        Bytes bytes;
        std::optional<std::string> read;
    } cases[] = {
        {"a number", REG_DWORD, dword, std::nullopt},
        {"bytes", REG_BINARY, bytes_of(L"25"s + L'\0'), std::nullopt},
        {"a text to expand", REG_EXPAND_SZ, bytes_of(L"25"s + L'\0'), std::nullopt},
        {"a list of texts", REG_MULTI_SZ, bytes_of(L"25\0\0"s), std::nullopt},
        {"a zero inside", REG_SZ, bytes_of(L"12\0 3\0"s), std::nullopt},
        {"no terminating zero", REG_SZ, bytes_of(L"25"), "25"},
        {"two terminating zeros", REG_SZ, bytes_of(L"25\0\0"s), "25"},
        {"half a character at the end", REG_SZ, odd, std::nullopt},
        {"a lone surrogate", REG_SZ, bytes_of(L"a\xD800"s + L'\0'), std::nullopt},
        {"no bytes", REG_SZ, {}, ""},
        {"only the terminating zero", REG_SZ, bytes_of(L"\0"s), ""},
        {"larger than any choice", REG_SZ, Bytes(RegistryStore::kLongestValueBytes + 2, 'a'), std::nullopt},
        {"as large as a choice may be", REG_SZ, bytes_of(std::wstring(RegistryStore::kLongestValueBytes / 2 - 1, L'a') + L'\0'),
         std::string(RegistryStore::kLongestValueBytes / 2 - 1, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same value. A fresh store then reads it, so no case sees an
        // earlier one.
        put(L"filter", L"copies", c.type, c.bytes);
        EXPECT_EQ(RegistryStore(path_).value("filter/copies"), c.read);
    }
}

TEST_F(RegistryStoreTest, AMissingKeyOrValueIsAnEmptyStoreAndStaysUnmade) {
    const RegistryStore store(path_);
    EXPECT_TRUE(store.readable());
    EXPECT_EQ(store.value("account/name"), std::nullopt);
    EXPECT_EQ(store.value("top"), std::nullopt);
    EXPECT_FALSE(key_exists());  // reading made nothing
    // Another value in the same subkey does not make the names that were never written appear.
    put(L"account", L"other", REG_SZ, bytes_of(L"x"));
    EXPECT_EQ(store.value("account/name"), std::nullopt);
    EXPECT_EQ(store.value("listing/directory"), std::nullopt);
}

TEST_F(RegistryStoreTest, WhatHasNoRegistryFormIsLeftOut) {
    using namespace std::string_literals;
    RegistryStore store(path_);
    store.set_value("account/name", "\xff\xfe");          // no UTF-8
    store.set_value("account/surrogate", "\xED\xA0\x80");  // a surrogate spelt in UTF-8
    store.set_value("account/zero", "a\0b"s);
    // The keys are empty, start with a slash, end with a slash, hold an empty part, hold a
    // backslash, or are not UTF-8. None of these has a registry path.
    for (const char* key : {"", "/a", "a/", "a//b", "a\\b", "\xff/a"}) store.set_value(key, "1");
    store.set_value("listing/directory", "1");
    store.save();
    const auto values = all_values();
    // Only the one well-formed key with well-formed text reached the registry.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].first, L"listing\\directory");
    // After the save the store keeps nothing in memory, not even what it could not write.
    EXPECT_EQ(store.value("account/name"), std::nullopt);  // nothing kept after the save
}

TEST_F(RegistryStoreTest, ChoicesComeBackThroughTheRegistryButNeverThePassword) {
    FakeWindow first;
    make_choices(first);
    RegistryStore store(path_);
    remember_choices(first, store);

    const auto values = all_values();
    EXPECT_GE(values.size(), 17u);
    // The password text in UTF-16 without a zero. Searching every value's data shows it appears
    // nowhere, not even inside a longer text.
    const Bytes password = bytes_of(L"secret");
    for (const auto& [name, value] : values) {
        // Every value remembered is written as a plain REG_SZ text.
        EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(std::search(value.bytes.begin(), value.bytes.end(), password.begin(), password.end()),
                  value.bytes.end());
    }
    EXPECT_EQ(raw(L"account", L"name"), (RawValue{REG_SZ, {0x20, 0x5F, 0x09, 0x4E, 0, 0}}));

    FakeWindow next;
    restore_choices(next, RegistryStore(path_));
    expect_choices_made(next);
}

TEST_F(RegistryStoreTest, AStoredValueTheFormCouldNotHoldLeavesTheFormsOwn) {
    for (const auto& c : kUnholdableChoices) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Each case starts from an empty key, so no earlier case's values remain.
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
        RegistryStore store(path_);
        store.set_value(c.key, c.value);
        store.save();
        FakeWindow window;
        restore_choices(window, RegistryStore(path_));
        expect_form_default(window, c.control);
    }
}

}  // namespace
}  // namespace trialdesk
