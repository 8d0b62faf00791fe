#include "service/item_detail.h"

#include <array>

#include "http/http_request.h"
#include "service/picture_check.h"
#include "text/code_page.h"
#include "text/extract.h"
#include "text/text_ops.h"

namespace trialdesk {

namespace {

// The panel's controls in the order they are hidden during a refresh and
// shown again afterwards. 标签_商品地址 is never shown.
constexpr std::array<Control, 13> kPanelControls = {
    Control::标签4,       Control::标签5,      Control::标签6,        Control::标签7,
    Control::标签9,       Control::标签10,     Control::标签_垫付,    Control::标签_邮费,
    Control::标签_份数,   Control::标签_担保金, Control::标签_商品详情, Control::标签_申请状态,
    Control::图片框_商品图片,
};

// A value is cut in two steps: its section runs from the section marker to
// the next "</li>", and the value from the value marker to the next "<"
// within that section.
struct ValueMarkers {
    const char8_t* section;
    const char8_t* value;
};

struct PageLayout {
    ValueMarkers copies;
    ValueMarkers advance;
    ValueMarkers guarantee;
};

constexpr PageLayout kDetailLayout = {
    {u8"tryNum", u8"fc-red\">"},
    {u8"单品试用担保金", u8"fc-red\">"},
    {u8"nxGold", u8"fc-red\">"},
};

constexpr PageLayout kStandardLayout = {
    {u8"tryGoodsNum", u8"specialFont\">"},
    {u8"tryGuaranteeMoney", u8"specialFont\">"},
    {u8"allTryGuaranteeMoney", u8"specialFont\">"},
};

GbkText cut_value(const GbkText& page_text, const ValueMarkers& markers) {
    const GbkText section = extract_between(page_text, gbk(markers.section), ascii("</li>"));
    return extract_between(section, gbk(markers.value), ascii("<"));
}

GbkText host_of(const Endpoints& endpoints, ItemKind kind) {
    switch (kind) {
    case ItemKind::detail: return endpoints.detail_host;
    case ItemKind::brand: return endpoints.brand_host;
    case ItemKind::platinum: break;
    }
    return endpoints.platinum_host;
}

// A plain GET: no header block, no cookies. It holds the window, so it may
// take the UI thread's time at most.
ByteBuffer fetch(const Endpoints& endpoints, const GbkText& url) {
    return http_request(url, {.time_limit = endpoints.ui_time_limit});
}

}  // namespace

ItemKind item_kind(const GbkText& address) {
    if (find_text(address, ascii("detail")) > 0) return ItemKind::detail;
    if (find_text(address, ascii("brand")) > 0) return ItemKind::brand;
    return ItemKind::platinum;
}

GbkText statistics_url(const Endpoints& endpoints, ItemKind kind, const GbkText& trial_id) {
    return ascii("http://") + host_of(endpoints, kind) + ascii("/data/") + trial_id + ascii("/");
}

ItemPageTexts item_page_texts(const GbkText& page_text, ItemKind kind) {
    const PageLayout& layout = kind == ItemKind::detail ? kDetailLayout : kStandardLayout;
    ItemPageTexts texts;
    texts.picture_url = extract_between(page_text, ascii("\"pro-img\" src=\""), ascii("\""));
    texts.copies = cut_value(page_text, layout.copies) + gbk(u8"份");
    texts.shipping = find_text(page_text, gbk(u8"免邮")) > 0 ? gbk(u8"免邮") : gbk(u8"收邮");
    texts.advance = cut_value(page_text, layout.advance) + gbk(u8"元");
    texts.guarantee = remove_spaces(cut_value(page_text, layout.guarantee) + gbk(u8"元"));
    return texts;
}

GbkText application_status(const GbkText& statistics) {
    const GbkText quote = ascii("\"");
    const GbkText applied = extract_between(statistics, ascii("total_apply\":\""), quote);
    const GbkText passed = extract_between(statistics, ascii("total_passed\":\""), quote);
    const GbkText remaining = extract_between(statistics, ascii("quantity_remain\":\""), quote);
    return gbk(u8"共") + applied + gbk(u8"人申请，已审核") + passed + gbk(u8"人， 剩余") + remaining + gbk(u8"份");
}

void show_item_detail(WindowOps& window, const Endpoints& endpoints) {
    for (Control control : kPanelControls) window.set_visible(control, false);

    const int row = window.current_row();
    const GbkText title = window.cell_text(row, kColumnTitle);
    const GbkText trial_id = window.cell_text(row, kColumnTrialId);
    const GbkText address = window.cell_text(row, kColumnAddress);
    const ItemKind kind = item_kind(address);

    const ItemPageTexts page = item_page_texts(utf8_to_gbk(bytes_to_text(fetch(endpoints, address)).view()), kind);
    const GbkText status = application_status(bytes_to_text(fetch(endpoints, statistics_url(endpoints, kind, trial_id))));
    ByteBuffer picture = fetch(endpoints, page.picture_url);
    // A picture that would hold the window while it decodes is left out,
    // like one that is no picture.
    if (!picture_within_bounds(picture)) picture.clear();

    window.set_picture(Control::图片框_商品图片, picture);
    window.set_text(Control::标签_垫付, page.advance);
    window.set_text(Control::标签_邮费, page.shipping);
    window.set_text(Control::标签_份数, page.copies);
    window.set_text(Control::标签_担保金, page.guarantee);
    window.set_text(Control::标签_申请状态, status);
    window.set_text(Control::标签_商品详情, gbk(u8"点击查看\"") + title + gbk(u8"\"详情"));
    window.set_text(Control::标签_商品地址, address);

    for (Control control : kPanelControls) window.set_visible(control, true);
}

void open_item_page(const WindowOps& window, const std::function<void(const GbkText& url)>& open_in_browser) {
    const GbkText address = window.text(Control::标签_商品地址);
    if (!address.empty()) open_in_browser(address);
}

}  // namespace trialdesk
