#include "service/listing_collection.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "http/http_request.h"
#include "service/network_failure.h"
#include "text/char_refs.h"
#include "text/code_page.h"
#include "text/extract.h"
#include "text/text_ops.h"

namespace trialdesk {

namespace {

// Column 1 starts 206 wide; once the list holds more than 22 rows (and a
// vertical scroll bar), it gives up 17 pixels, unless the user resized it.
constexpr int kNarrowAfterRows = 22;
constexpr int kTitleWidth = 206;
constexpr int kNarrowTitleWidth = 189;

struct Markers {
    GbkText item_open = ascii("<dd class=\"item\">");
    GbkText item_close = ascii("</dd>");
    GbkText title_open = ascii("title=\"");
    GbkText quote = ascii("\"");
    GbkText copies_open = ascii("<strong class=\"fc-red\">");
    GbkText applicants_open = ascii("fc_green\">");
    GbkText shipping_open = ascii("<em class=\"fc-red\">");
    GbkText field_close = ascii("<");
    GbkText line_break = ascii("\r\n");
    GbkText id_close = ascii(".");
    GbkText page_count_open = gbk(u8"共");
    GbkText page_count_close = gbk(u8"页");
};

const Markers& markers() {
    static const Markers instance;
    return instance;
}

// How the requests of one collection fared.
struct Fetched {
    int rows = 0;               // rows added to the list
    bool any_answered = false;  // the service answered at least one
    // Why the first request that failed brought no answer.
    RequestFailure first_failure = RequestFailure::none;
};

GbkText fetch_page(const Endpoints& endpoints, const ListingQuery& query, std::int32_t page, Fetched& fetched) {
    RequestFailure failure = RequestFailure::none;
    const ByteBuffer body = http_request(listing_url(endpoints, query, page),
                                         {.headers = ascii("Host: ") + endpoints.list_host,
                                          .time_limit = endpoints.worker_time_limit,
                                          .failure = &failure});
    if (failure == RequestFailure::none) fetched.any_answered = true;
    if (fetched.first_failure == RequestFailure::none) fetched.first_failure = failure;
    return utf8_to_gbk(bytes_to_text(body).view());
}

// The closing status: finished when the service answered any request of
// the run, else failed with the reason of the first request (a failure of
// any page stays in the tool tip).
GbkText closing_status(const Fetched& fetched) {
    if (fetched.any_answered) return gbk(u8"工作状态：商品采集完成...");
    return gbk(u8"工作状态：采集失败，") + network_failure_reason(fetched.first_failure);
}

// The trials of a page that the signed-in account applied for with success
// before, by their items' places.
std::vector<bool> applied_before(const ApplyRecord* record, const std::vector<ListingItem>& items) {
    std::vector<bool> applied(items.size(), false);
    if (!record) return applied;
    for (std::size_t i = 0; i < items.size(); ++i) applied[i] = record->account_applied_before(items[i].trial_id);
    return applied;
}

// Appends the items that pass the filters, each read as it stands now.
// Runs on the UI thread: the whole page is one hand-off, so its rows cost a
// single round trip, and no user event can come between two of its items.
// Gives how many rows it added.
int append_rows(WindowOps& window, const std::vector<ListingItem>& items, const std::vector<bool>& applied,
                bool width_rule) {
    int added = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ListingItem& item = items[i];
        if (window.is_checked(Control::选择框_份数过滤) &&
            !(text_to_int(item.copies) > text_to_int(window.text(Control::编辑框_份数))))
            continue;
        if (window.is_checked(Control::选择框_人数过滤) &&
            !(text_to_int(item.applicants) < text_to_int(window.text(Control::编辑框_人数))))
            continue;
        TextList cells{ascii(std::to_string(window.row_count() + 1)), item.title, item.copies,
                       item.applicants, item.shipping, item.trial_id, item.address};
        if (applied[i]) cells.push_back(applied_before_text());
        window.append_row(cells);
        ++added;
        if (width_rule && window.row_count() > kNarrowAfterRows &&
            window.column_width(kColumnTitle) == kTitleWidth)
            window.set_column_width(kColumnTitle, kNarrowTitleWidth);
    }
    return added;
}

// One page: fetch, cut, append. False when the run was stopped.
bool collect_page(RunContext& run, const Endpoints& endpoints, const ListingQuery& query, const ApplyRecord* record,
                  std::int32_t page, bool width_rule, Fetched& fetched) {
    const GbkText page_text = fetch_page(endpoints, query, page, fetched);
    if (run.stop_requested()) return false;
    std::vector<ListingItem> items = listing_items(endpoints, page_text);
    if (items.empty()) return true;
    const auto added = run.on_ui_thread([items = std::move(items), record, width_rule](WindowOps& window) {
        // Asked on the UI thread, with the page's rows: a sign-in as another
        // account, which marks the rows for that account, cannot come
        // between the marks and their rows.
        return append_rows(window, items, applied_before(record, items), width_rule);
    });
    if (added) fetched.rows += *added;
    return added.has_value();
}

// Whether the page limit ends the run after `page` of `pages`; nothing when
// the hand-off was dropped (the run was stopped, or the window is gone).
// Shows the pages done of those the run will fetch, as the limit stands.
std::optional<bool> page_limit_reached(RunContext& run, std::int32_t page, std::int32_t pages) {
    return run.on_ui_thread([page, pages](WindowOps& window) {
        const bool limited = window.is_checked(Control::选择框_采集页数);
        const std::int32_t limit = text_to_int(window.text(Control::编辑框_页数));
        const std::int32_t last = limited ? std::max(page, std::min(pages, limit)) : pages;
        window.set_run_progress(RunKind::collect, collect_progress(page, last));
        return limited && page >= limit;
    });
}

}  // namespace

GbkText listing_url(const Endpoints& endpoints, const ListingQuery& query, std::int32_t page) {
    return ascii("http://") + endpoints.list_host + ascii("/list-" + std::to_string(page) + ".html?type=") +
           query.type + ascii("&posfree=") + query.posfree + ascii("&try_order=") + query.try_order +
           ascii("&cate=") + query.cate + ascii("&sort=") + query.sort + ascii("&keyword=") + query.keyword;
}

std::int32_t listing_page_count(const GbkText& page_text) {
    const Markers& m = markers();
    return text_to_int(remove_spaces(extract_between(page_text, m.page_count_open, m.page_count_close)));
}

std::vector<ListingItem> listing_items(const Endpoints& endpoints, const GbkText& page_text) {
    const Markers& m = markers();
    const std::array<GbkText, 3> prefixes = {
        ascii("http://") + endpoints.platinum_host + ascii("/"),
        ascii("http://") + endpoints.brand_host + ascii("/"),
        ascii("http://") + endpoints.detail_host + ascii("/"),
    };
    TextList raw_items;
    extract_all_between(page_text, m.item_open, m.item_close, raw_items);
    std::vector<ListingItem> items;
    items.reserve(raw_items.size());
    for (const GbkText& raw : raw_items) {
        ListingItem item;
        // The title is only shown: the page writes it escaped inside its
        // attribute, the list shows it as the page's reader sees it.
        item.title = decode_char_refs(extract_between(raw, m.title_open, m.quote));
        item.copies = extract_between(raw, m.copies_open, m.field_close);
        item.applicants = remove_spaces(
            replace_text(extract_between(raw, m.applicants_open, m.field_close), m.line_break, {}, true));
        item.shipping = extract_between(raw, m.shipping_open, m.field_close);
        for (const GbkText& prefix : prefixes) {
            if (find_text(raw, prefix) < 0) continue;
            item.trial_id = extract_between(raw, prefix, m.id_close);
            item.address = prefix + item.trial_id + ascii(".html");
            break;
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<CollectSummary> collect_listings(RunContext& run, const Endpoints& endpoints, const ListingQuery& query,
                                               const ApplyRecord* record) {
    if (!run.on_ui_thread([](WindowOps& window) {
            window.set_part_text(0, gbk(u8"工作状态：正在采集商品..."));
            window.set_run_progress(RunKind::collect, collect_progress(0, 0));
        }))
        return std::nullopt;

    Fetched fetched;
    const GbkText probe = fetch_page(endpoints, query, 1, fetched);
    if (run.stop_requested()) return std::nullopt;
    const std::int32_t pages = listing_page_count(probe);

    if (pages >= 1) {
        for (std::int32_t page = 1; page <= pages; ++page) {
            if (!collect_page(run, endpoints, query, record, page, true, fetched)) return std::nullopt;
            if (run.stop_requested()) return std::nullopt;
            const std::optional<bool> limit_reached = page_limit_reached(run, page, pages);
            if (!limit_reached || run.stop_requested()) return std::nullopt;
            if (*limit_reached) break;
        }
    } else {
        if (!collect_page(run, endpoints, query, record, 1, false, fetched)) return std::nullopt;
        if (run.stop_requested()) return std::nullopt;
    }

    const CollectSummary summary{.rows = fetched.rows,
                                 .failed = !fetched.any_answered,
                                 .reason = fetched.any_answered ? GbkText()
                                                                : network_failure_reason(fetched.first_failure)};
    const auto ended = run.on_ui_thread([status = closing_status(fetched),
                                         note = network_failure_text(fetched.first_failure, endpoints.list_host)](
                                            WindowOps& window) {
        window.set_text(Control::按钮_采集, gbk(u8"开始采集"));
        window.set_part_text(0, status);
        window.set_part_tool_tip(0, note);
        window.set_run_progress(RunKind::collect, std::nullopt);
    });
    if (!ended) return std::nullopt;
    return summary;
}

std::optional<CollectSummary> run_collection(RunContext& run, const Endpoints& endpoints, const ApplyRecord* record) {
    if (const auto query = read_listing_query(run)) return collect_listings(run, endpoints, *query, record);
    return std::nullopt;
}

}  // namespace trialdesk
