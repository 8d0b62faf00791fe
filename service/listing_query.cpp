/*
 * Turns the checked radio buttons and selected combo box entries of the listing controls into a
 * ListingQuery. Two tables link each category radio and each sort radio to the text the query
 * carries, and the sort table also names the combo box that gives the direction. The worker
 * overload passes the same read to the UI thread through the run context.
 */
#include "service/listing_query.h"

#include <string>

namespace trialdesk {

namespace {

struct Choice {
    Control radio;
    const char* value;
};

constexpr Choice kCategories[] = {
    {Control::单选框_全部商品, "0"}, {Control::单选框_潮流女装, "1"}, {Control::单选框_精品男装, "2"},
    {Control::单选框_鞋子箱包, "3"}, {Control::单选框_时尚配饰, "4"}, {Control::单选框_美食特产, "5"},
    {Control::单选框_数码家电, "6"}, {Control::单选框_家居日用, "7"}, {Control::单选框_美容护肤, "8"},
    {Control::单选框_综合试用, "9"},
};

struct SortChoice {
    Control radio;
    const char* try_order;
    Control direction;  // its combo box: entry 0 "desc", entry 1 "asc"
};

constexpr SortChoice kSortOrders[] = {
    {Control::单选框_最新, "0", Control::组合框_最新上线},
    {Control::单选框_价格, "1", Control::组合框_价格},
    {Control::单选框_人气, "2", Control::组合框_人气},
    {Control::单选框_份数, "3", Control::组合框_份数},
    {Control::单选框_剩余份数, "4", Control::组合框_剩余份数},
};

}  // namespace

ListingQuery read_listing_query(const WindowOps& window) {
    ListingQuery query;
    // With neither directory radio checked, type stays empty.
    if (window.is_checked(Control::单选框_最新试用))
        query.type = ascii("1");
    else if (window.is_checked(Control::单选框_近期试用))
        query.type = ascii("2");

    // The selected entry's index goes in as decimal text, so entry 2 gives "2".
    query.posfree = ascii(std::to_string(window.selected_entry(Control::组合框_是否免邮)));

    // The first checked radio in table order sets cate; with none checked it stays empty.
    for (const auto& category : kCategories) {
        if (window.is_checked(category.radio)) {
            query.cate = ascii(category.value);
            break;
        }
    }
    for (const auto& order : kSortOrders) {
        if (!window.is_checked(order.radio)) continue;
        query.try_order = ascii(order.try_order);
        // Only entries 0 and 1 set a direction; any other index leaves sort empty while try_order
        // is already set.
        const int direction = window.selected_entry(order.direction);
        if (direction == 0) query.sort = ascii("desc");
        if (direction == 1) query.sort = ascii("asc");
        break;
    }
    return query;
}

std::optional<ListingQuery> read_listing_query(RunContext& run) {
    return run.on_ui_thread([](WindowOps& window) { return read_listing_query(window); });
}

}  // namespace trialdesk
