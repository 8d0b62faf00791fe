// What the choices of one run bring back at the next, through any store.
#include <map>

#include <gtest/gtest.h>

#include "shell/remembered_choices_cases.h"

namespace trialdesk {
namespace {

using namespace testing;

// A store in memory, as a settings file or the registry holds texts.
class MapStore final : public ChoicesStore {
public:
    // Clearing readable_ makes the store refuse reading, and restore_choices must then leave the
    // form untouched.
    bool readable() const override { return readable_; }
    std::optional<std::string> value(std::string_view key) const override {
        const auto it = values_.find(std::string(key));
        // A missing key gives nullopt, which restore_choices treats as "keep the form's own"; a
        // present key gives a copy of its text.
        return it == values_.end() ? std::nullopt : std::optional(it->second);
    }
    void set_value(std::string_view key, const std::string& text) override { values_[std::string(key)] = text; }
    // Nothing is written anywhere: the counter only lets a test check how many times
    // remember_choices asked to save.
    void save() override { ++saves_; }

    std::map<std::string, std::string> values_;
    bool readable_ = true;
    int saves_ = 0;
};

TEST(RememberedChoices, WhatIsStoredComesBackIntoAFreshForm) {
    FakeWindow first;
    make_choices(first);
    MapStore store;
    remember_choices(first, store);
    EXPECT_EQ(store.saves_, 1);
    // The form holds the name as GBK, but the store receives it as UTF-8 bytes.
    EXPECT_EQ(store.values_.at("account/name"), reinterpret_cast<const char*>(u8"张三"));  // UTF-8 in the store
    // Every stored text is searched for the password, under whatever key it might appear.
    for (const auto& [key, text] : store.values_) EXPECT_EQ(text.find(kChoicesPassword), std::string::npos) << key;

    FakeWindow next;
    restore_choices(next, store);
    expect_choices_made(next);
}

TEST(RememberedChoices, AValueTheFormCouldNotHoldLeavesTheFormsOwn) {
    for (const auto& c : kUnholdableChoices) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        MapStore store;
        // Only this one key is present, so every other control falls back to its default as well.
        store.values_[c.key] = c.value;
        FakeWindow window;
        restore_choices(window, store);
        expect_form_default(window, c.control);
    }
}

TEST(RememberedChoices, AnUnreadableStoreIsLeftAlone) {
    MapStore store;
    store.values_["listing/directory"] = "1";
    store.readable_ = false;
    FakeWindow window;
    restore_choices(window, store);
    // 最新试用 is the form's own choice; the stored "1" would have picked another directory, had the
    // store been readable.
    EXPECT_TRUE(window.is_checked(Control::单选框_最新试用));
}

}  // namespace
}  // namespace trialdesk
