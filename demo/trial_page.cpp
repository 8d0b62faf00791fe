/*
 * Builds a trial's page as UTF-8 HTML by string concatenation, and the JSON of its statistics.
 * trial_page_html picks detail_layout for detail trials and standard_layout for the rest. Both
 * layouts wrap their own body between page_head, which gives the title and the crumbs, and
 * page_tail, which gives the apply form with the session's cache key and the rule text. Both take
 * the picture from picture_address, whose host is the trial's kind label followed by host_suffix.
 */
#include "demo/trial_page.h"

#include "demo/listing_page.h"

namespace trialdesk::demo {

namespace {

// A format that none of the cases names falls back to the jpg extension.
const char* picture_extension(PictureFormat format) {
    switch (format) {
    case PictureFormat::jpeg: return "jpg";
    case PictureFormat::gif: return "gif";
    case PictureFormat::bmp: return "bmp";
    }
    return "jpg";
}

std::string page_head(const Trial& trial) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + trial.title +
           " - 免费试用</title></head>\n<body>\n<div class=\"crumbs\">首页 &gt; 免费试用 &gt; " + trial.title +
           "</div>\n";
}

std::string page_tail(const Trial& trial, const std::string& cache_key) {
    // The form points at the apply path with the trial's id, and the hidden field carries the
    // cache key the caller made for the visitor's session.
    std::string html = "<form class=\"apply\" action=\"/detail/apply/" + std::to_string(trial.id) + "/\">\n";
    html += "  <input type=\"hidden\" id='cache_key' value=\"" + cache_key + "\">\n";
    // A closed trial still gets the form, but its button is disabled.
    html += trial.closed ? "  <button disabled>试用已结束</button>\n" : "  <button>立即申请</button>\n";
    html += "</form>\n<p class=\"rule\">申请成功后请在七天内提交试用报告。</p>\n</body></html>\n";
    return html;
}

// The shipping line: the words "免邮" stand on the page only when shipping is free.
std::string shipping_words(const Trial& trial) {
    return trial.free_shipping ? "免邮" : "邮费由试用者承担";
}

// vip and brand trials.
std::string standard_layout(const Trial& trial, const std::string& cache_key, const std::string& host_suffix) {
    std::string html = page_head(trial);
    html += "<div class=\"pro-box\">\n  <img class=\"pro-img\" src=\"" + picture_address(trial, host_suffix) +
            "\" alt=\"" + trial.title + "\">\n";
    html += "  <h1>" + trial.title + "</h1>\n  <ul class=\"try-info\">\n";
    html += "    <li class=\"tryGoodsNum\">试用份数：<span class=\"specialFont\">" + trial.copies + "</span> 份</li>\n";
    html += "    <li class=\"tryGuaranteeMoney\">垫付金额：<span class=\"specialFont\">" + trial.advance +
            "</span> 元</li>\n";
    html += "    <li class=\"allTryGuaranteeMoney\">商家担保金：<span class=\"specialFont\">" + trial.guarantee +
            "</span> 元</li>\n";
    html += "    <li class=\"postage\">邮费：" + shipping_words(trial) + "</li>\n  </ul>\n</div>\n";
    return html + page_tail(trial, cache_key);
}

// detail trials.
std::string detail_layout(const Trial& trial, const std::string& cache_key, const std::string& host_suffix) {
    std::string html = page_head(trial);
    html += "<div class=\"detail-main\">\n  <div class=\"pic\"><img id=\"main-pic\" class=\"pro-img\" src=\"" +
            picture_address(trial, host_suffix) + "\"></div>\n";
    html += "  <h2 class=\"title\">" + trial.title + "</h2>\n  <ul>\n";
    html += "    <li class=\"tryNum\">提供份数：<em class=\"fc-red\">" + trial.copies + "</em>份</li>\n";
    html += "    <li>单品试用担保金：<em class=\"fc-red\">" + trial.advance + "</em>元（试用者垫付）</li>\n";
    html += "    <li class=\"nxGold\">商家保证金：<em class=\"fc-red\">" + trial.guarantee + "</em>元</li>\n";
    html += "    <li>" + shipping_words(trial) + "</li>\n  </ul>\n</div>\n";
    return html + page_tail(trial, cache_key);
}

}  // namespace

// The none kind, and any value the cases don't name, give the empty label.
const char* trial_host_label(TrialKind kind) {
    switch (kind) {
    case TrialKind::platinum: return "vip";
    case TrialKind::brand: return "brand";
    case TrialKind::detail: return "detail";
    case TrialKind::none: break;
    }
    return "";
}

std::string picture_address(const Trial& trial, const std::string& host_suffix) {
    return std::string("http://") + trial_host_label(trial.kind) + host_suffix + "/img/" + std::to_string(trial.id) +
           "." + picture_extension(trial.picture);
}

// Every kind but detail, none included, gets the standard layout.
std::string trial_page_html(const Trial& trial, const std::string& cache_key, const std::string& host_suffix) {
    return trial.kind == TrialKind::detail ? detail_layout(trial, cache_key, host_suffix)
                                           : standard_layout(trial, cache_key, host_suffix);
}

// Each count is quoted, so 3 applied, 1 passed and 2 remaining give
// "total_apply":"3","total_passed":"1","quantity_remain":"2" inside data.
std::string statistics_json(const Trial& trial) {
    return "{\"status\":1,\"data\":{\"total_apply\":\"" + std::to_string(trial.applicant_count) +
           "\",\"total_passed\":\"" + std::to_string(trial.passed_count) + "\",\"quantity_remain\":\"" +
           std::to_string(trial.remaining_count) + "\"}}";
}

}  // namespace trialdesk::demo
