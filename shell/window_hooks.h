#pragma once

#include <functional>

#include "service/window_ops.h"

namespace trialdesk {

class Program;

// What a window's events reach beyond the window, whatever toolkit draws
// it. Each starts out doing nothing.
struct WindowHooks {
    std::function<void()> list_clicked = [] {};       // any left click in 超级列表框1
    std::function<void()> item_page_pressed = [] {};  // left button down on 标签_商品详情
    std::function<void()> login_clicked = [] {};      // 按钮_登陆
    std::function<void()> collect_clicked = [] {};    // 按钮_采集
    std::function<void()> apply_clicked = [] {};      // 按钮_开始申请
    std::function<void()> closing = [] {};            // the window is about to go
    std::function<void(const GbkText& url)> open_in_browser = [](const GbkText&) {};  // the list's menu
    std::function<void()> store_choices = [] {};      // the window is closing, before `closing`
    std::function<void()> show_record = [] {};        // the list's 申请记录…
};

// Routes the window's clicks to the program, which acts on `window`;
// pages open through `open_page`. Closing and storing the choices are the
// toolkit's own.
void route_window_events(Program& program, WindowOps& window, WindowHooks& hooks,
                         const std::function<void(const GbkText& url)>& open_page);

}  // namespace trialdesk
