// What the choices of one run bring back at the next, through any store.
#include <map>

#include <gtest/gtest.h>

#include "service/fake_window.h"
#include "shell/remembered_choices.h"

namespace trialdesk {
namespace {

using testing::FakeWindow;

// A store in memory, as a settings file or the registry holds texts.
class MapStore final : public ChoicesStore {
public:
    bool readable() const override { return readable_; }
    std::optional<std::string> value(std::string_view key) const override {
        const auto it = values_.find(std::string(key));
        return it == values_.end() ? std::nullopt : std::optional(it->second);
    }
    void set_value(std::string_view key, const std::string& text) override { values_[std::string(key)] = text; }
    void save() override { ++saves_; }

    std::map<std::string, std::string> values_;
    bool readable_ = true;
    int saves_ = 0;
};

TEST(RememberedChoices, WhatIsStoredComesBackIntoAFreshForm) {
    FakeWindow first;
    first.set_checked(Control::单选框_近期试用, true);
    first.set_checked(Control::单选框_美容护肤, true);
    first.set_checked(Control::单选框_人气, true);
    first.select_entry(Control::组合框_人气, 1);
    first.select_entry(Control::组合框_是否免邮, 2);
    first.set_checked(Control::选择框_人数过滤, true);
    first.set_text(Control::编辑框_用户名, gbk(u8"张三"));
    first.set_text(Control::编辑框_密码, ascii("secret"));
    first.set_text(Control::编辑框_页数, ascii("25"));
    first.set_text(Control::编辑框_人数, ascii("-3"));
    first.set_text(Control::编辑框_间隔, ascii("120000"));
    MapStore store;
    remember_choices(first, store);
    EXPECT_EQ(store.saves_, 1);
    EXPECT_EQ(store.values_.at("account/name"), reinterpret_cast<const char*>(u8"张三"));  // UTF-8 in the store
    for (const auto& [key, text] : store.values_) EXPECT_EQ(text.find("secret"), std::string::npos) << key;

    FakeWindow next;
    restore_choices(next, store);
    EXPECT_TRUE(next.is_checked(Control::单选框_近期试用));
    EXPECT_FALSE(next.is_checked(Control::单选框_最新试用));
    EXPECT_TRUE(next.is_checked(Control::单选框_美容护肤));
    EXPECT_TRUE(next.is_checked(Control::单选框_人气));
    EXPECT_TRUE(next.is_enabled(Control::组合框_人气));  // the sort interlock followed
    EXPECT_FALSE(next.is_enabled(Control::组合框_最新上线));
    EXPECT_EQ(next.selected_entry(Control::组合框_人气), 1);
    EXPECT_EQ(next.selected_entry(Control::组合框_是否免邮), 2);
    EXPECT_TRUE(next.is_checked(Control::选择框_人数过滤));
    EXPECT_FALSE(next.is_checked(Control::选择框_采集页数));
    EXPECT_EQ(next.text(Control::编辑框_用户名), gbk(u8"张三"));
    EXPECT_EQ(next.text(Control::编辑框_密码), GbkText());
    EXPECT_EQ(next.text(Control::编辑框_页数), ascii("25"));
    EXPECT_EQ(next.text(Control::编辑框_人数), ascii("-3"));
    EXPECT_EQ(next.text(Control::编辑框_间隔), ascii("120000"));
}

TEST(RememberedChoices, AValueTheFormCouldNotHoldLeavesTheFormsOwn) {
    const struct {
        const char* key;
        std::string value;
        Control control;
    } cases[] = {
        {"listing/directory", "2", Control::单选框_最新试用},
        {"listing/category", "-1", Control::单选框_全部商品},
        {"sort/order", "1.5", Control::单选框_最新},
        {"sort/order", "", Control::单选框_最新},
        {"sort/order", "0x1", Control::单选框_最新},
        {"sort/price", "2", Control::组合框_价格},
        {"filter/shipping", "3", Control::组合框_是否免邮},
        {"filter/pageLimitOn", "2", Control::选择框_采集页数},
        {"filter/pageLimit", "0", Control::编辑框_页数},
        {"filter/pageLimit", "1000", Control::编辑框_页数},
        {"filter/copies", "12345678901", Control::编辑框_份数},
        {"filter/copies", "1e3", Control::编辑框_份数},
        {"filter/applicants", "12 3", Control::编辑框_人数},
        {"apply/interval", "99", Control::编辑框_间隔},
        {"account/name", "a\nb", Control::编辑框_用户名},
        {"account/name", "a\x7f", Control::编辑框_用户名},
        {"account/name", "\xC2\x85", Control::编辑框_用户名},     // NEL, a C1 control
        {"account/name", "a\xE2\x80\xA8" "b", Control::编辑框_用户名},  // line separator
        {"account/name", "\xff\xfe", Control::编辑框_用户名},     // no UTF-8
        {"account/name", std::string(65, 'n'), Control::编辑框_用户名},
    };
    const FakeWindow form;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        MapStore store;
        store.values_[c.key] = c.value;
        FakeWindow window;
        restore_choices(window, store);
        EXPECT_EQ(window.is_checked(c.control), form.is_checked(c.control));
        EXPECT_EQ(window.selected_entry(c.control), form.selected_entry(c.control));
        EXPECT_EQ(window.text(c.control), form.text(c.control));
    }
}

TEST(RememberedChoices, AnUnreadableStoreIsLeftAlone) {
    MapStore store;
    store.values_["listing/directory"] = "1";
    store.readable_ = false;
    FakeWindow window;
    restore_choices(window, store);
    EXPECT_TRUE(window.is_checked(Control::单选框_最新试用));
}

}  // namespace
}  // namespace trialdesk
