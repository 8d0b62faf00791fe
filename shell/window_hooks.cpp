/*
 * Connects WindowHooks to Program. Each click hook becomes a closure that calls the matching
 * Program method with the window. open_page is copied into item_page_pressed's closure and also
 * into open_in_browser. program and window are captured by reference, so both must outlive the
 * hooks.
 */
#include "shell/window_hooks.h"

#include "shell/program.h"

namespace trialdesk {

void route_window_events(Program& program, WindowOps& window, WindowHooks& hooks,
                         const std::function<void(const GbkText& url)>& open_page) {
    hooks.login_clicked = [&program, &window] { program.login_clicked(window); };
    hooks.list_clicked = [&program, &window] { program.list_clicked(window); };
    hooks.item_page_pressed = [&program, &window, open_page] { program.item_page_pressed(window, open_page); };
    hooks.collect_clicked = [&program, &window] { program.collect_clicked(window); };
    hooks.apply_clicked = [&program, &window] { program.apply_clicked(window); };
    hooks.open_in_browser = open_page;
}

}  // namespace trialdesk
