/*
 * Builds a listing page as HTML by appending strings. listing_page_html writes the document head,
 * then one item per trial that page_trials gives, then a pager when page_count exceeds one.
 * trial_address gives each item's link.
 */
#include "demo/listing_page.h"

#include "demo/trial_page.h"

namespace trialdesk::demo {

namespace {

void append_item(std::string& html, const Trial& trial, const std::string& host_suffix) {
    const std::string address = trial_address(trial, host_suffix);
    html += "<dd class=\"item\">\n";
    // A trial without an address gets a span with its title instead of a linked picture.
    if (!address.empty()) {
        html += "  <a class=\"pic\" href=\"" + address + "\" target=\"_blank\" title=\"" + trial.title + "\">";
        // The picture path is built from the id alone, e.g. /img/42.gif.
        html += "<img src=\"/img/" + std::to_string(trial.id) + ".gif\" alt=\"\"></a>\n";
    } else {
        html += "  <span class=\"pic\" title=\"" + trial.title + "\">已结束</span>\n";
    }
    html += "  <h3>" + trial.title + "</h3>\n";
    html += "  <p>试用份数：<strong class=\"fc-red\">" + trial.copies + "</strong> 份</p>\n";
    html += "  <p>申请人数：<span class=\"fc_green\">" + trial.applicants + "</span> 人</p>\n";
    html += "  <p>邮费：<em class=\"fc-red\">" + trial.shipping + "</em></p>\n";
    html += "</dd>\n";
}

}  // namespace

std::string trial_address(const Trial& trial, const std::string& host_suffix) {
    if (trial.kind == TrialKind::none) return {};
    // The kind's host label followed by the suffix, e.g. id 42 with ".trialdesk.localhost:47380"
    // ends in ".trialdesk.localhost:47380/42.html".
    return std::string("http://") + trial_host_label(trial.kind) + host_suffix + "/" + std::to_string(trial.id) + ".html";
}

std::string listing_page_html(const ListingKey& key, int page, const CatalogueShape& shape,
                              const std::string& host_suffix) {
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>免费试用 - 试用中心</title></head>\n"
        "<body>\n<div class=\"list\"><dl>\n";
    for (const Trial& trial : page_trials(key, page, shape)) append_item(html, trial, host_suffix);
    html += "</dl></div>\n";
    const int pages = page_count(key, shape);
    if (pages > 1) {
        html += "<div class=\"pager\"><span>共 " + std::to_string(pages) + " 页</span>";
        // One link per page, e.g. for 3 pages: /list-1.html, /list-2.html, /list-3.html.
        for (int p = 1; p <= pages; ++p) html += " <a href=\"/list-" + std::to_string(p) + ".html\">" + std::to_string(p) + "</a>";
        html += "</div>\n";
    }
    html += "</body></html>\n";
    return html;
}

}  // namespace trialdesk::demo
