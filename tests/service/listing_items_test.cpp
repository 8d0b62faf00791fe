/*
 * Unit tests for the listing parsers. listing_items cuts each item block into title, copies,
 * applicants, shipping, trial id and address, choosing the trial page by host prefix.
 * listing_page_count reads the number between 共 and 页. read_listing_query with listing_url turns
 * the form's controls into a list-N.html query.
 */
#include <gtest/gtest.h>

#include "service/listing_collection.h"
#include "service/listing_query.h"
#include "fake_window.h"
#include "text/code_page.h"

namespace trialdesk {
namespace {

const Endpoints kEndpoints = Endpoints::demo(8000);

GbkText page(std::string_view utf8) { return utf8_to_gbk(utf8); }

TEST(ListingItems, CutsTheFieldsOfEachItem) {
    const auto items = listing_items(kEndpoints, page(
        "<DD Class=\"ITEM\"><a href=\"http://vip.trialdesk.localhost:8000/123.html\" title=\"保温杯 1号\">"
        "<strong class=\"fc-red\">100</strong><span class=\"fc_green\">\r\n 1 2\r\n34　</span>"
        "<em class=\"fc-red\">包邮</em></dD>"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, gbk(u8"保温杯 1号"));
    EXPECT_EQ(items[0].copies, ascii("100"));
    EXPECT_EQ(items[0].applicants, ascii("1234"));
    EXPECT_EQ(items[0].shipping, gbk(u8"包邮"));
    EXPECT_EQ(items[0].trial_id, ascii("123"));
    EXPECT_EQ(items[0].address, ascii("http://vip.trialdesk.localhost:8000/123.html"));
}

// &amp;, &lt;, &gt;, &quot; and hex or decimal references are decoded. A reference with no GBK
// form becomes "?", while &nbsp; and an unterminated &amp stay as written. The address is cut up
// to ".html", so the href's query is not part of it.
TEST(ListingItems, TitlesShowTheirCharacterReferencesDecodedAndNothingElseChanges) {
    const auto items = listing_items(kEndpoints, page(
        "<dd class=\"item\"><a href=\"http://vip.trialdesk.localhost:8000/123.html?a=1&amp;b=2\" "
        "title=\"A&amp;B &lt;新款&gt; &quot;&#x4FDD;&#28201;杯&quot; &#3585; &nbsp;&amp\">"
        "<strong class=\"fc-red\">5</strong></dd>"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, gbk(u8"A&B <新款> \"保温杯\" ? &nbsp;&amp"));
    EXPECT_EQ(items[0].copies, ascii("5"));
    // What later requests send is cut as the page writes it.
    EXPECT_EQ(items[0].trial_id, ascii("123"));
    EXPECT_EQ(items[0].address, ascii("http://vip.trialdesk.localhost:8000/123.html"));
}

// The known hosts are tried in a fixed order, vip before brand and brand before detail, whatever
// order they appear in within the item. With no known host, both id and address are empty. A
// prefix with no "." after it gives an empty id and an address of prefix plus ".html".
TEST(ListingItems, TrialPageByPrefixOrderNotPosition) {
    const struct {
        const char* intent;
        const char* item;
        const char* id;
        const char* address;
    } cases[] = {
        {"brand before platinum in the item is still platinum",
         "<dd class=\"item\">http://brand.trialdesk.localhost:8000/7.html http://vip.trialdesk.localhost:8000/8.html</dd>",
         "8", "http://vip.trialdesk.localhost:8000/8.html"},
        {"brand before detail", "<dd class=\"item\">http://detail.trialdesk.localhost:8000/5.html "
                                "http://brand.trialdesk.localhost:8000/6.html</dd>",
         "6", "http://brand.trialdesk.localhost:8000/6.html"},
        {"detail", "<dd class=\"item\">x http://detail.trialdesk.localhost:8000/5.html</dd>", "5",
         "http://detail.trialdesk.localhost:8000/5.html"},
        {"no trial page", "<dd class=\"item\">title=\"x\" http://elsewhere.example/5.html</dd>", "", ""},
        {"prefix without a dot after it", "<dd class=\"item\">http://vip.trialdesk.localhost:8000/5</dd>", "",
         "http://vip.trialdesk.localhost:8000/.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        const auto items = listing_items(kEndpoints, page(c.item));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].trial_id, ascii(c.id));
        EXPECT_EQ(items[0].address, ascii(c.address));
    }
}

// An item that holds only blanks, full-width ones included, ends the page's items, so the item
// after it is never read. An item without its closing tag gives nothing. In the title, each bad
// UTF-8 sequence becomes one "?".
TEST(ListingItems, BadPagesGiveWhatTheMarkersAllow) {
    // Missing fields are empty; a blank item ends the page's items.
    auto items = listing_items(kEndpoints, page("<dd class=\"item\">x</dd><dd class=\"item\"> 　</dd>"
                                                "<dd class=\"item\">y</dd>"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].title.empty() && items[0].copies.empty() && items[0].applicants.empty() &&
                items[0].shipping.empty() && items[0].address.empty());

    EXPECT_TRUE(listing_items(kEndpoints, page("")).empty());
    EXPECT_TRUE(listing_items(kEndpoints, page("<dd class=\"item\">unterminated")).empty());

    // Invalid UTF-8 inside a title turns into "?" and the rest still reads.
    items = listing_items(kEndpoints, page("<dd class=\"item\"><a title=\"a\xFF\xE4\xB8" "b\">"
                                           "<strong class=\"fc-red\">5</strong></dd>"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, ascii("a??b"));
    EXPECT_EQ(items[0].copies, ascii("5"));
}

// Blanks of both widths are removed between 共 and 页, so "1 2" reads as 12. A missing marker, no
// digits or an empty page give 0.
TEST(ListingPageCount, Cases) {
    EXPECT_EQ(listing_page_count(page("<span>共 3 页</span>")), 3);
    EXPECT_EQ(listing_page_count(page("共 1 2 页")), 12);
    EXPECT_EQ(listing_page_count(page("共　7　页")), 7);
    EXPECT_EQ(listing_page_count(page("no count")), 0);
    EXPECT_EQ(listing_page_count(page("共 页")), 0);
    EXPECT_EQ(listing_page_count(page("")), 0);
}

// Checked radio buttons and combo entries map to query codes. For example, 近期试用 gives type=2, 美容护肤
// gives cate=8, and 人气 with entry 1 gives try_order=2 and sort=asc. With nothing checked the
// fields are left empty, and combo index -1 is written as posfree=-1. The page number 12 becomes
// list-12.html.
TEST(ListingQuery, ReadFromTheControls) {
    using testing::FakeWindow;
    const struct {
        const char* intent;
        std::function<void(FakeWindow&)> setup;
        const char* url;
    } cases[] = {
        {"form defaults", [](FakeWindow&) {},
         "type=1&posfree=0&try_order=0&cate=0&sort=desc&keyword="},
        {"recent trials, free shipping, beauty, popularity ascending",
         [](FakeWindow& w) {
             w.set_checked(Control::单选框_近期试用, true);
             w.select_entry(Control::组合框_是否免邮, 1);
             w.set_checked(Control::单选框_美容护肤, true);
             w.set_checked(Control::单选框_人气, true);
             w.select_entry(Control::组合框_人气, 1);
         },
         "type=2&posfree=1&try_order=2&cate=8&sort=asc&keyword="},
        {"nothing chosen anywhere",
         [](FakeWindow& w) {
             w.set_checked(Control::单选框_最新试用, false);
             w.select_entry(Control::组合框_是否免邮, -1);
             w.set_checked(Control::单选框_全部商品, false);
             w.set_checked(Control::单选框_最新, false);
         },
         "type=&posfree=-1&try_order=&cate=&sort=&keyword="},
        {"a sort entry beyond the two leaves the direction empty",
         [](FakeWindow& w) {
             w.set_checked(Control::单选框_剩余份数, true);
             w.select_entry(Control::组合框_剩余份数, 2);
             w.set_checked(Control::单选框_综合试用, true);
         },
         "type=1&posfree=0&try_order=4&cate=9&sort=&keyword="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        FakeWindow window;
        c.setup(window);
        EXPECT_EQ(listing_url(kEndpoints, read_listing_query(window), 12),
                  ascii(std::string("http://list.trialdesk.localhost:8000/list-12.html?") + c.url));
    }
}

}  // namespace
}  // namespace trialdesk
