// What every store of the choices is tried with: a form with a choice in
// each kind of control, and values that no control could hold.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "service/fake_window.h"
#include "shell/remembered_choices.h"

namespace trialdesk::testing {

// A choice made in each kind of control, away from the form's own, and a
// password that must never reach the store.
inline void make_choices(FakeWindow& window) {
    window.set_checked(Control::单选框_近期试用, true);
    window.set_checked(Control::单选框_美容护肤, true);
    window.set_checked(Control::单选框_人气, true);
    window.select_entry(Control::组合框_人气, 1);
    window.select_entry(Control::组合框_是否免邮, 2);
    window.set_checked(Control::选择框_人数过滤, true);
    window.set_text(Control::编辑框_用户名, gbk(u8"张三"));
    window.set_text(Control::编辑框_密码, ascii("secret"));
    window.set_text(Control::编辑框_页数, ascii("25"));
    window.set_text(Control::编辑框_人数, ascii("-3"));
    window.set_text(Control::编辑框_间隔, ascii("120000"));
}
inline constexpr const char* kChoicesPassword = "secret";

// A fresh form after restore_choices from what make_choices left.
inline void expect_choices_made(const FakeWindow& next) {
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

// A stored text that the control could not hold: the form keeps its own.
struct UnholdableChoice {
    const char* key;
    std::string value;
    Control control;
};

inline const UnholdableChoice kUnholdableChoices[] = {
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
    {"apply/interval", "86400001", Control::编辑框_间隔},
    {"account/name", "a\nb", Control::编辑框_用户名},
    {"account/name", "a\x7f", Control::编辑框_用户名},
    {"account/name", "\xC2\x85", Control::编辑框_用户名},           // NEL, a C1 control
    {"account/name", "a\xE2\x80\xA8" "b", Control::编辑框_用户名},  // line separator
    {"account/name", "\xff\xfe", Control::编辑框_用户名},           // no UTF-8
    {"account/name", std::string(65, 'n'), Control::编辑框_用户名},
};

// Whether `control` shows what the form starts with.
inline void expect_form_default(const FakeWindow& window, Control control) {
    const FakeWindow form;
    EXPECT_EQ(window.is_checked(control), form.is_checked(control));
    EXPECT_EQ(window.selected_entry(control), form.selected_entry(control));
    EXPECT_EQ(window.text(control), form.text(control));
}

}  // namespace trialdesk::testing
