#pragma once

#include <functional>

#include "service/endpoints.h"
#include "service/window_ops.h"

namespace trialdesk {

// The three kinds of trial, told by the words "detail" and "brand" in a
// trial's address. Detail trials have a page layout of their own; each kind
// has its statistics on its own host.
enum class ItemKind { platinum, brand, detail };

ItemKind item_kind(const GbkText& address);

// "http://" + the kind's host + "/data/" + trial id + "/".
GbkText statistics_url(const Endpoints& endpoints, ItemKind kind, const GbkText& trial_id);

// What a trial's page gives the panel, each text as the panel shows it.
struct ItemPageTexts {
    GbkText picture_url;
    GbkText copies;     // + "份"
    GbkText shipping;   // "免邮" or "收邮"
    GbkText advance;    // + "元"
    GbkText guarantee;  // + "元", blanks removed
};

// The values cut out of a trial's page (GBK text) in the kind's layout.
ItemPageTexts item_page_texts(const GbkText& page_text, ItemKind kind);

// The application line of the panel from a statistics answer (GBK bytes):
// "共" applied "人申请，已审核" passed "人， 剩余" remaining "份".
GbkText application_status(const GbkText& statistics);

// A click in 超级列表框1: hides the panel, downloads the current row's
// trial page, statistics and picture one after the other, fills the panel
// and shows it again. Runs on the UI thread and blocks it meanwhile; sends
// no cookies.
void show_item_detail(WindowOps& window, const Endpoints& endpoints);

// A press on 标签_商品详情: the address of the trial last shown goes to the
// browser; with none shown yet, nothing happens.
void open_item_page(const WindowOps& window, const std::function<void(const GbkText& url)>& open_in_browser);

}  // namespace trialdesk
