/*
 * Tests for the item detail panel. item_page_texts cuts a picture URL, copies, shipping, advance
 * and guarantee out of a GBK item page, choosing its markers by ItemKind. item_kind picks that
 * kind from the trial address, and statistics_url uses the kind to choose the host whose
 * statistics reply application_status turns into one status line. show_item_detail runs against a
 * live demo service and a FakeWindow; the tests check the order in which it hides the panel,
 * fetches page, statistics and picture, fills the controls and shows them again. Further cases
 * check that a JPEG with too many scans never reaches the window, and that open_item_page calls
 * the browser only when the address label holds text.
 */
#include <atomic>

#include <gtest/gtest.h>

#include "demo/catalogue.h"
#include "demo/demo_service.h"
#include "demo/listing_page.h"
#include "fake_window.h"
#include "service/item_detail.h"
#include "support/jpeg_bytes.h"
#include "support/raw_server.h"
#include "text/code_page.h"

namespace trialdesk {
namespace {

using testing::FakeWindow;

// Turns the UTF-8 markup written in the tests into the GbkText that the cutting functions take.
GbkText page(std::string_view utf8) { return utf8_to_gbk(utf8); }

// Standard layout, read for the platinum and brand kinds. The advance keeps its "1 000" as
// written, while the same value comes out as "1000元" for the guarantee, so only the guarantee
// loses its blanks.
const char* const kStandardPage =
    "<img class=\"pro-img\" src=\"http://vip.x/img/1.jpg\" alt=\"\">"
    "<li class=\"tryGoodsNum\">份数：<span class=\"specialFont\">20</span> 份</li>"
    "<li class=\"tryGuaranteeMoney\"><span class=\"specialFont\">1 000</span></li>"
    "<li class=\"allTryGuaranteeMoney\"><span class=\"specialFont\">1 000</span></li><li>免邮</li>";

const char* const kDetailPage =
    "<img id=\"main\" class=\"pro-img\" src=\"http://detail.x/img/2.gif\">"
    "<li class=\"tryNum\"><em class=\"fc-red\">5</em>份</li>"
    "<li>单品试用担保金：<em class=\"fc-red\">88.00</em>元</li>"
    "<li class=\"nxGold\"><em class=\"fc-red\">1　2 000</em>元</li><li>邮费自理</li>";

// The units 份 and 元 are appended even when nothing was cut, so an empty page still yields "份",
// "元", "元" and "收邮", with an empty picture URL. The detail page read as platinum still gives its
// picture, because both layouts share the pro-img class.
TEST(ItemDetailCuts, ValuesOfEachLayout) {
    const struct {
        const char* intent;
        const char* page;
        ItemKind kind;
        ItemPageTexts expected;  // in UTF-8, converted below
    } cases[] = {
        {"standard layout; only the guarantee loses its blanks", kStandardPage, ItemKind::platinum,
         {ascii("http://vip.x/img/1.jpg"), gbk(u8"20份"), gbk(u8"免邮"), gbk(u8"1 000元"), gbk(u8"1000元")}},
        {"brand trials read the standard layout", kStandardPage, ItemKind::brand,
         {ascii("http://vip.x/img/1.jpg"), gbk(u8"20份"), gbk(u8"免邮"), gbk(u8"1 000元"), gbk(u8"1000元")}},
        {"detail layout; full-width blanks go too", kDetailPage, ItemKind::detail,
         {ascii("http://detail.x/img/2.gif"), gbk(u8"5份"), gbk(u8"收邮"), gbk(u8"88.00元"), gbk(u8"12000元")}},
        {"the other layout's markers give nothing", kDetailPage, ItemKind::platinum,
         {ascii("http://detail.x/img/2.gif"), gbk(u8"份"), gbk(u8"收邮"), gbk(u8"元"), gbk(u8"元")}},
        {"a value marker behind its section's end is not the value",
         "<li class=\"tryNum\">none</li><em class=\"fc-red\">7</em>", ItemKind::detail,
         {GbkText(), gbk(u8"份"), gbk(u8"收邮"), gbk(u8"元"), gbk(u8"元")}},
        {"an empty page", "", ItemKind::detail, {GbkText(), gbk(u8"份"), gbk(u8"收邮"), gbk(u8"元"), gbk(u8"元")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        const ItemPageTexts texts = item_page_texts(page(c.page), c.kind);
        EXPECT_EQ(texts.picture_url, c.expected.picture_url);
        EXPECT_EQ(texts.copies, c.expected.copies);
        EXPECT_EQ(texts.shipping, c.expected.shipping);
        EXPECT_EQ(texts.advance, c.expected.advance);
        EXPECT_EQ(texts.guarantee, c.expected.guarantee);
    }
}

TEST(ItemDetailCuts, KindAndStatisticsHost) {
    const Endpoints endpoints = Endpoints::demo(8000);
    const struct {
        const char* address;
        ItemKind kind;
        const char* statistics;
    } cases[] = {
        {"http://detail.trialdesk.localhost:8000/5.html", ItemKind::detail,
         "http://detail.trialdesk.localhost:8000/data/5/"},
        {"http://brand.trialdesk.localhost:8000/5.html?from=detail", ItemKind::detail,
         "http://detail.trialdesk.localhost:8000/data/5/"},
        {"http://brand.trialdesk.localhost:8000/5.html", ItemKind::brand,
         "http://brand.trialdesk.localhost:8000/data/5/"},
        {"http://shop.example/Brand/5.html", ItemKind::platinum, "http://vip.trialdesk.localhost:8000/data/5/"},
        {"", ItemKind::platinum, "http://vip.trialdesk.localhost:8000/data/5/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(item_kind(ascii(c.address)), c.kind);
        EXPECT_EQ(statistics_url(endpoints, c.kind, ascii("5")), ascii(c.statistics));
    }
}

// application_status copies the string values of total_apply, total_passed and quantity_remain
// into the fixed wording unchanged, blanks included, in whatever order the keys come. Unquoted
// numbers, an HTML error page and an empty reply all leave every slot empty without failing.
TEST(ItemDetailCuts, ApplicationStatusShowsTheValuesAsTheyStand) {
    const struct {
        const char* statistics;
        const char8_t* status;
    } cases[] = {
        {R"({"total_apply":"25","total_passed":"3","quantity_remain":"2"})", u8"共25人申请，已审核3人， 剩余2份"},
        {R"({"quantity_remain":"0","total_passed":"x y","total_apply":"1 000"})", u8"共1 000人申请，已审核x y人， 剩余0份"},
        {R"({"total_apply":25,"total_passed":3})", u8"共人申请，已审核人， 剩余份"},
        {"<html>502 Bad Gateway</html>", u8"共人申请，已审核人， 剩余份"},
        {"", u8"共人申请，已审核人， 剩余份"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statistics);
        EXPECT_EQ(application_status(ascii(c.statistics)), gbk(c.status));
    }
}

// Each test gets a demo service on a port picked at start (0 asks for any free one), and the
// endpoints point at that port. suffix is the host tail that the demo's trial addresses carry.
class ItemDetailTest : public ::testing::Test {
protected:
    ItemDetailTest() {
        EXPECT_TRUE(demo_.start(0));
        endpoints_ = Endpoints::demo(demo_.port());
    }
    std::string suffix() const { return ".trialdesk.localhost:" + std::to_string(demo_.port()); }

    demo::DemoService demo_;
    Endpoints endpoints_;
    FakeWindow window_;
};

// Trial 1000002 is a detail trial in the demo catalogue. The row is laid out as number, title,
// copies, applicants, shipping, id, address, so show_item_detail reads its id and address from the
// selected row.
TEST_F(ItemDetailTest, HidesFetchesFillsAndShowsInOrder) {
    const demo::Trial trial = *demo::find_trial(1'000'002);  // a detail trial
    ASSERT_EQ(trial.kind, demo::TrialKind::detail);
    const std::string address = demo::trial_address(trial, suffix());
    window_.append_row({ascii("1"), utf8_to_gbk(trial.title), ascii(trial.copies), ascii("9"), gbk(u8"包邮"),
                        ascii(std::to_string(trial.id)), ascii(address)});
    window_.select_row(0);

    show_item_detail(window_, endpoints_);

    // The thirteen panel controls are hidden first and shown last in the same order, with every
    // fill in between. 标签_商品地址 is filled but is not part of the panel, so it is never hidden or
    // shown.
    const std::vector<std::string> panel = {"标签4", "标签5", "标签6", "标签7", "标签9", "标签10", "标签_垫付",
                                            "标签_邮费", "标签_份数", "标签_担保金", "标签_商品详情", "标签_申请状态",
                                            "图片框_商品图片"};
    std::vector<std::string> expected;
    for (const auto& name : panel) expected.push_back("hide " + name);
    for (const char* step : {"picture 图片框_商品图片", "text 标签_垫付", "text 标签_邮费", "text 标签_份数",
                             "text 标签_担保金", "text 标签_申请状态", "text 标签_商品详情", "text 标签_商品地址"})
        expected.push_back(step);
    for (const auto& name : panel) expected.push_back("show " + name);
    EXPECT_EQ(window_.panel_operations(), expected);

    // All three requests go to the detail host in this order: the item page, its statistics, then
    // the picture whose URL was cut from that page.
    EXPECT_EQ(demo_.requests(), (std::vector<std::string>{"detail" + suffix() + " /1000002.html",
                                                          "detail" + suffix() + " /data/1000002/",
                                                          "detail" + suffix() + " /img/1000002.jpg"}));
    // Copies and advance get their units appended; the shipping text is chosen from the trial's
    // free_shipping flag.
    EXPECT_EQ(window_.text(Control::标签_份数), ascii(trial.copies) + gbk(u8"份"));
    EXPECT_EQ(window_.text(Control::标签_垫付), ascii(trial.advance) + gbk(u8"元"));
    EXPECT_EQ(window_.text(Control::标签_邮费), gbk(trial.free_shipping ? u8"免邮" : u8"收邮"));
    EXPECT_EQ(window_.text(Control::标签_申请状态),
              gbk(u8"共") + ascii(std::to_string(trial.applicant_count)) + gbk(u8"人申请，已审核") +
                  ascii(std::to_string(trial.passed_count)) + gbk(u8"人， 剩余") +
                  ascii(std::to_string(trial.remaining_count)) + gbk(u8"份"));
    EXPECT_EQ(window_.text(Control::标签_商品详情), gbk(u8"点击查看\"") + utf8_to_gbk(trial.title) + gbk(u8"\"详情"));
    EXPECT_EQ(window_.text(Control::标签_商品地址), ascii(address));
    EXPECT_FALSE(window_.picture().empty());
}

// With no row selected, the id and address are empty. Only the statistics request is sent, to the
// platinum host as "/data//", and no item page or picture is fetched. The picture set earlier is
// cleared, and every text keeps only its fixed wording.
TEST_F(ItemDetailTest, NoCurrentRowAsksThePlatinumHostForAnEmptyId) {
    window_.append_row({ascii("1"), gbk(u8"面霜"), ascii("5")});  // there are rows, none selected
    window_.set_picture(Control::图片框_商品图片, ByteBuffer{1, 2, 3});
    show_item_detail(window_, endpoints_);
    EXPECT_EQ(demo_.requests(), std::vector<std::string>{"vip" + suffix() + " /data//"});
    EXPECT_EQ(window_.text(Control::标签_商品详情), gbk(u8"点击查看\"\"详情"));
    EXPECT_EQ(window_.text(Control::标签_商品地址), GbkText());
    EXPECT_EQ(window_.text(Control::标签_份数), gbk(u8"份"));
    EXPECT_EQ(window_.text(Control::标签_申请状态), gbk(u8"共人申请，已审核人， 剩余份"));
    EXPECT_TRUE(window_.picture().empty());
}

// Whatever window shows the panel gets no picture that would hold it
// while it decodes.
TEST(ItemDetailPicture, AJpegOfTooManyScansNeverReachesTheWindow) {
    using test_support::many_scan_jpeg;
    using test_support::RawReply;
    // The cases straddle the limit at one megapixel: 100 scans are handed over and 101 are not. A
    // refused picture leaves the window with an empty picture, not with the {1, 2, 3} set before
    // the call.
    const struct {
        const char* intent;
        std::string picture;
        bool handed_over;
    } cases[] = {
        {"4096 x 4096 pixels in 16,000 scans", many_scan_jpeg(4096, 4096, 16'000), false},
        {"a megapixel in 101 scans", many_scan_jpeg(1024, 1024, 101), false},
        {"a megapixel in 100 scans", many_scan_jpeg(1024, 1024, 100), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // The handler builds the page's img src from this port, so the picture request comes back
        // to the same server.
        std::atomic<std::uint16_t> port = 0;  // read by the server's thread
        // GET /pic gets the picture. Every other request, the statistics one included, gets the
        // item page, which is why exactly three requests are expected.
        test_support::RawServer server([&](std::size_t, const std::string& request) {
            const std::string page = "<img class=\"pro-img\" src=\"http://vip.trialdesk.localhost:" +
                                     std::to_string(port.load()) + "/pic\">";
            return RawReply{
                test_support::http_response("200 OK", "", request.starts_with("GET /pic ") ? c.picture : page)};
        });
        port = server.port();
        const std::string address = server.url_on("vip.trialdesk.localhost", "/7.html");
        FakeWindow window;
        window.append_row({ascii("1"), gbk(u8"面霜"), ascii("5"), ascii("9"), gbk(u8"包邮"), ascii("7"), ascii(address)});
        window.select_row(0);
        window.set_picture(Control::图片框_商品图片, ByteBuffer{1, 2, 3});
        show_item_detail(window, Endpoints::demo(server.port()));
        ASSERT_EQ(server.requests().size(), 3u);
        EXPECT_EQ(window.picture(), c.handed_over ? ByteBuffer(c.picture.begin(), c.picture.end()) : ByteBuffer());
    }
}

// open_item_page reads 标签_商品地址; while that label is empty the browser callback is never called.
TEST(ItemPage, OpensTheStoredAddressOnlyWhenThereIsOne) {
    FakeWindow window;
    std::vector<GbkText> opened;
    const auto browser = [&](const GbkText& url) { opened.push_back(url); };
    open_item_page(window, browser);
    EXPECT_TRUE(opened.empty());
    window.set_text(Control::标签_商品地址, ascii("http://vip.x/1.html"));
    open_item_page(window, browser);
    EXPECT_EQ(opened, std::vector<GbkText>{ascii("http://vip.x/1.html")});
}

}  // namespace
}  // namespace trialdesk
