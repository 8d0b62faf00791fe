#pragma once

#include "text/gbk_text.h"

class QWidget;

namespace trialdesk {

// Opens `url` in the user's default browser. When no browser can be
// started, the address goes on the clipboard and a message box over
// `parent` says so and shows it, so that the user can open it by hand.
void open_in_browser(const GbkText& url, QWidget* parent);

}  // namespace trialdesk
