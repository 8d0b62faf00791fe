/*
 * Tests the window's detail panel from start to end: a click on a list row makes the shell fetch
 * the trial's page, then its statistics under /data/<id>/, then its picture, and fill the panel's
 * labels and picture box from them. DetailPanelTest runs against the demo trial service that
 * ShellTest provides. It checks the order of requests, the text of every label and that the panel
 * stays shown. DetailPanelAnswers puts one RawServer in place of the whole service and swaps its
 * replies per case through an atomic pointer, to check what the panel shows for broken, oversized
 * or costly answers. ListMouse clicks the list as a user would.
 */
#include <thread>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QMovie>
#include <QPushButton>

#include "demo/catalogue.h"
#include "demo/listing_page.h"
#include "demo/pictures.h"
#include "demo/trial_page.h"
#include "http/expected_request.h"
#include "service/picture_check.h"
#include "shell/qt/list_view.h"
#include "shell/qt/listing_model.h"
#include "shell/qt/qt_text.h"
#include "shell_fixture.h"
#include "support/jpeg_bytes.h"
#include "support/raw_server.h"
#include "support/trial_row.h"
#include "text/code_page.h"
#include "url_catcher.h"

namespace trialdesk {
namespace {

using test_support::http_response;
using test_support::RawReply;
using test_support::RawServer;
using testing::ShellTest;
using testing::UrlCatcher;

// The controls that panel_shown requires to be visible; the address label is kept out because it
// must stay hidden.
constexpr Control kPanel[] = {Control::标签4,      Control::标签5,        Control::标签6,         Control::标签7,
                              Control::标签9,      Control::标签10,       Control::标签_垫付,     Control::标签_邮费,
                              Control::标签_份数,  Control::标签_担保金,  Control::标签_商品详情, Control::标签_申请状态,
                              Control::图片框_商品图片};

// What the user sees of the panel.
struct PanelView {
    // Each field is the text one panel label reports through window.text; address comes from the
    // hidden address label.
    GbkText copies, shipping, advance, guarantee, status, detail, address;
    bool picture = false;  // a still picture or a running animation
};

// The picture counts as shown when the box holds a non-null pixmap or a movie whose state is
// Running, so a loaded but stopped movie reads as no picture.
PanelView panel_of(MainWindow& window) {
    auto* box = qobject_cast<QLabel*>(window.control(Control::图片框_商品图片));
    return {window.text(Control::标签_份数),      window.text(Control::标签_邮费),
            window.text(Control::标签_垫付),      window.text(Control::标签_担保金),
            window.text(Control::标签_申请状态),  window.text(Control::标签_商品详情),
            window.text(Control::标签_商品地址),
            !box->pixmap().isNull() || (box->movie() && box->movie()->state() == QMovie::Running)};
}

// True only when every control in kPanel is visible and the address label is not, so a panel that
// shows the address fails as well.
bool panel_shown(MainWindow& window) {
    for (Control control : kPanel)
        if (!window.control(control)->isVisible()) return false;
    return !window.control(Control::标签_商品地址)->isVisible();
}

// Clicks as the user does, on the list view of `window`.
struct ListMouse {
    // Held by reference, so a ListMouse must not outlive the window it clicks.
    MainWindow& window;

    // The centre of the row's title cell in viewport coordinates, the point that click_row and
    // double_click_row press.
    QPoint row_point(int row) const {
        auto* view = window.list_view();
        return view->visualRect(view->model()->index(row, kColumnTitle)).center();
    }
    void click_row(int row) const { QTest::mouseClick(window.list_view()->viewport(), Qt::LeftButton, {}, row_point(row)); }
    void click_empty_area() const {
        auto* viewport = window.list_view()->viewport();
        // x 100, five pixels above the viewport's bottom edge, lies below the last row only while
        // the rows don't fill the viewport, so callers use it on empty or short lists.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, viewport->height() - 5));
    }
    // What the window system sends for a double click: press, release,
    // double click, release.
    void double_click_row(int row) const {
        auto* viewport = window.list_view()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, row_point(row));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, row_point(row));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, row_point(row));
    }
};

class DetailPanelTest : public ShellTest {
protected:
    // Hosts of the demo service are a label such as vip or detail followed by this suffix; for
    // port 8080 that gives detail.trialdesk.localhost:8080.
    std::string suffix() const { return ".trialdesk.localhost:" + std::to_string(demo_.port()); }
    ListMouse mouse() { return {window()}; }

    // A row for a catalogue trial, as a collection writes it.
    void add_trial_row(int id, std::string address = {}) {
        // The row number is one past the current count, so the first added row is numbered 1;
        // publish follows each append so the row can be clicked.
        window().append_row(testing::trial_row_cells(window().row_count() + 1, id, suffix(), std::move(address)));
        window().listing()->publish();
    }

    // The collect button's caption goes back to its start-up text when the collection ends, which
    // is what the wait watches for; publish then brings the collected rows to the view.
    void collect() {
        window().set_enabled(Control::按钮_采集, true);
        click(Control::按钮_采集);
        ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_采集) == gbk(u8"开始采集"); }));
        window().listing()->publish();
    }

    // Entries take the form "host path", so comparing from a count taken before a click isolates
    // that click's requests.
    std::vector<std::string> requests_since(std::size_t first) const {
        const auto all = demo_.requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
    }
};

TEST_F(DetailPanelTest, EveryKindOfCollectedTrialShowsAPanelThatAgreesWithItsRow) {
    collect();
    // Rows 0 to 8 of the default listing: platinum, brand and detail trials
    // in turn, with JPEG, animated GIF and BMP pictures.
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        // Each click must add exactly three requests, in the order page, statistics, picture.
        const std::size_t before = demo_.requests().size();
        mouse().click_row(row);
        const GbkText address = window().cell_text(row, kColumnAddress);
        // The trial id cell names the catalogue trial whose fields give the expected panel texts.
        const demo::Trial trial = *demo::find_trial(std::stoi(window().cell_text(row, kColumnTrialId).bytes()));
        const std::string host = std::string(demo::trial_host_label(trial.kind)) + suffix();
        EXPECT_EQ(requests_since(before),
                  (std::vector<std::string>{host + " " + address.bytes().substr(address.bytes().rfind('/')),
                                            host + " /data/" + std::to_string(trial.id) + "/",
                                            host + " /img/" + std::to_string(trial.id) +
                                                (row < 3 ? ".jpg" : row < 6 ? ".gif" : ".bmp")}));
        const PanelView panel = panel_of(window());
        EXPECT_EQ(panel.copies, window().cell_text(row, kColumnCopies) + gbk(u8"份"));
        // The shipping text is chosen from the row's shipping cell: the first caption when the
        // cell reads 包邮, the second otherwise.
        EXPECT_EQ(panel.shipping, gbk(window().cell_text(row, kColumnShipping) == gbk(u8"包邮") ? u8"免邮" : u8"收邮"));
        EXPECT_EQ(panel.advance, ascii(trial.advance) + gbk(u8"元"));
        // The guarantee is price times copies_count; a price of 50 with 3 copies shows 150
        // followed by the unit character.
        EXPECT_EQ(panel.guarantee, ascii(std::to_string(trial.price * trial.copies_count)) + gbk(u8"元"));
        EXPECT_EQ(panel.status, gbk(u8"共") + ascii(std::to_string(trial.applicant_count)) + gbk(u8"人申请，已审核") +
                                    ascii(std::to_string(trial.passed_count)) + gbk(u8"人， 剩余") +
                                    ascii(std::to_string(trial.remaining_count)) + gbk(u8"份"));
        EXPECT_EQ(panel.detail, gbk(u8"点击查看\"") + window().cell_text(row, kColumnTitle) + gbk(u8"\"详情"));
        EXPECT_EQ(panel.address, address);
        EXPECT_TRUE(panel.picture);
        EXPECT_TRUE(panel_shown(window()));
    }
    // Row 3 is the first GIF row: a movie with more than one frame shows that the box plays the
    // animation rather than a single still frame.
    auto* box = widget<QLabel>(Control::图片框_商品图片);
    mouse().click_row(3);
    ASSERT_NE(box->movie(), nullptr);  // an animated GIF plays
    EXPECT_GT(box->movie()->frameCount(), 1);
}

TEST_F(DetailPanelTest, AnAddressNamingDetailAndBrandIsADetailTrial) {
    // The address names the detail host and carries a brand query; all three requests still go to
    // the detail host, and only the page request keeps the query.
    add_trial_row(1'000'002, "http://detail" + suffix() + "/1000002.html?from=brand");
    mouse().click_row(0);
    EXPECT_EQ(requests_since(0), (std::vector<std::string>{"detail" + suffix() + " /1000002.html?from=brand",
                                                           "detail" + suffix() + " /data/1000002/",
                                                           "detail" + suffix() + " /img/1000002.jpg"}));
    EXPECT_EQ(panel_of(window()).copies, ascii(demo::find_trial(1'000'002)->copies) + gbk(u8"份"));
}

TEST_F(DetailPanelTest, EachClickRefreshesOnceAndTheKeyboardNever) {
    add_trial_row(1'000'000);
    add_trial_row(1'000'001);
    mouse().click_row(0);
    // Clicking the same row again refreshes again: three requests per click, six in all.
    mouse().click_row(0);
    EXPECT_EQ(demo_.requests().size(), 6u);
    // The press, release, double-click and release of a double click count as one refresh, adding
    // three requests for nine in all.
    mouse().double_click_row(1);
    EXPECT_EQ(demo_.requests().size(), 9u);
    EXPECT_EQ(panel_of(window()).address, window().cell_text(1, kColumnAddress));

    window().list_view()->setFocus();
    // Moving the current row from the keyboard changes current_row but sends nothing, and the
    // panel keeps showing row 1's address.
    QTest::keyClick(window().list_view(), Qt::Key_Up);
    EXPECT_EQ(window().current_row(), 0);
    EXPECT_EQ(demo_.requests().size(), 9u);
    EXPECT_EQ(panel_of(window()).address, window().cell_text(1, kColumnAddress));
}

TEST_F(DetailPanelTest, NoCurrentRowShowsTheFixedPartsAlone) {
    // With no current row, the shell asks for statistics with an empty id, hence the double slash,
    // and sends no page or picture request.
    mouse().click_empty_area();  // an empty list
    EXPECT_EQ(demo_.requests(), std::vector<std::string>{"vip" + suffix() + " /data//"});
    const PanelView panel = panel_of(window());
    // Each label keeps only its fixed text around the empty values.
    EXPECT_EQ(panel.copies, gbk(u8"份"));
    EXPECT_EQ(panel.shipping, gbk(u8"收邮"));
    EXPECT_EQ(panel.advance, gbk(u8"元"));
    EXPECT_EQ(panel.guarantee, gbk(u8"元"));
    EXPECT_EQ(panel.status, gbk(u8"共人申请，已审核人， 剩余份"));
    EXPECT_EQ(panel.detail, gbk(u8"点击查看\"\"详情"));
    EXPECT_EQ(panel.address, GbkText());
    EXPECT_FALSE(panel.picture);
    EXPECT_TRUE(panel_shown(window()));
}

TEST_F(DetailPanelTest, TheDetailLineOpensTheTrialLastShownAlsoAfterClearing) {
    UrlCatcher browser;
    auto press_detail_line = [&] { QTest::mousePress(window().control(Control::标签_商品详情), Qt::LeftButton); };
    // Pressed before any row was shown, the browser must record nothing.
    press_detail_line();  // nothing shown yet: nothing opens
    add_trial_row(1'000'001);
    add_trial_row(1'000'002);
    mouse().click_row(1);
    window().set_enabled(Control::按钮_清空列表, true);
    // Once the list is cleared, the panel still holds row 1's trial 1000002, and the detail line
    // opens its address without any query.
    click(Control::按钮_清空列表);
    EXPECT_EQ(window().row_count(), 0);
    press_detail_line();
    EXPECT_EQ(browser.opened, QStringList{QString::fromStdString("http://detail" + suffix() + "/1000002.html")});
}

TEST_F(DetailPanelTest, HandOffsWaitForARefreshAndNoRowIsLost) {
    // Holding the request for page 2 stops the collection at 20 rows, so the hand-off of page 2
    // can be staged while a refresh runs.
    gate_.hold(list_target(2));
    window().set_enabled(Control::按钮_采集, true);
    click(Control::按钮_采集);
    ASSERT_TRUE(wait_until([&] { return gate_.held(list_target(2)) == 1; }));
    window().listing()->publish();
    ASSERT_EQ(window().row_count(), 20);

    // The refresh of row 0 holds the UI thread on its page request while
    // page 2 arrives and the collection hands its rows over.
    gate_.hold("/1000000.html");
    // The releaser thread waits until the UI thread is blocked on row 0's page, frees page 2,
    // waits on the app's queue with a ten-second bound and only then frees the page, so the
    // hand-off is pending during the refresh.
    std::thread releaser([&] {
        gate_.wait_until_held("/1000000.html");
        gate_.release(list_target(2));
        app_->queue().wait_for_work(std::chrono::seconds(10));
        gate_.release("/1000000.html");
    });
    // Blocks until the releaser frees the held page request.
    mouse().click_row(0);
    releaser.join();
    EXPECT_EQ(window().row_count(), 20);  // page 2 waited for the refresh
    EXPECT_EQ(panel_of(window()).address, window().cell_text(0, kColumnAddress));

    ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_采集) == gbk(u8"开始采集"); }));
    // The whole collection arrives, numbered up to 100, so the hand-off held back during the
    // refresh lost no row.
    EXPECT_EQ(window().row_count(), 100);
    EXPECT_EQ(window().cell_text(99, kColumnNumber), ascii("100"));
}

// Encodes image in format into a byte array through an in-memory QBuffer.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A progressive JPEG as Qt's writer makes one: its standard script of ten
// scans.
QByteArray progressive_jpeg() {
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// Bitwise CRC-32 in reflected form, the checksum PNG chunks carry: start from all ones, shift out
// each bit of each byte, xor in the polynomial when the bit shifted out was set, and invert the
// result.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // 0u - (crc & 1u) is all ones when the low bit is 1 and zero otherwise, which selects the
        // polynomial without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG of a few bytes whose header declares 30,000 x 30,000 pixels.
std::string huge_png() {
    // A PNG chunk is the data length as four big-endian bytes, then type and data, then the CRC
    // over type and data as four big-endian bytes.
    auto chunk = [](std::string_view type, std::string_view data) {
        std::string out;
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(data.size() >> shift));
        const std::string body = std::string(type) + std::string(data);
        out += body;
        const std::uint32_t crc = crc32(body);
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(crc >> shift));
        return out;
    };
    const std::string header("\x00\x00\x75\x30\x00\x00\x75\x30\x08\x06\x00\x00\x00", 13);
    const std::string idat("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);
    // The PNG signature, IHDR, a tiny IDAT and an empty IEND: a well-formed chunk sequence only a
    // few dozen bytes long.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", idat) + chunk("IEND", "");
}

// The whole trial service played by one recording server: each request is
// answered by its path.
class DetailPanelAnswers : public ::testing::Test {
protected:
    // One set of canned replies, chosen by the request's path.
    struct Answers {
        RawReply page, statistics, picture;
    };

    DetailPanelAnswers()
        : server_([this](std::size_t, const std::string& request) {
              const Answers* answers = answers_.load();
              // The sign-in POST always gets a session cookie whatever the case, which the cookie
              // test needs for a non-empty jar.
              if (request.starts_with("POST /check/"))
                  return RawReply{http_response("200 OK", "Set-Cookie: sid=S1; path=/\r\n", "{\"success\":true}")};
              if (request.starts_with("GET /data/")) return answers->statistics;
              if (request.starts_with("GET /pic")) return answers->picture;
              // Any other request, the page request included, gets the page reply.
              return answers->page;
          }),
          app_(Endpoints::demo(server_.port())) {}

    std::string url(std::string_view path) const { return server_.url_on("vip.trialdesk.localhost", path); }
    // A page carrying the fields the panel reads: a picture src pointing back at /pic on this
    // server, a copy count of 20, two guarantee figures written as "1 000" and a shipping word.
    std::string good_page() const {
        return "<img class=\"pro-img\" src=\"" + url("/pic") + "\">"
               "<li class=\"tryGoodsNum\"><span class=\"specialFont\">20</span></li>"
               "<li class=\"tryGuaranteeMoney\"><span class=\"specialFont\">1 000</span></li>"
               "<li class=\"allTryGuaranteeMoney\"><span class=\"specialFont\">1 000</span></li>免邮";
    }
    static RawReply ok(std::string_view body) { return RawReply{http_response("200 OK", "", body)}; }

    // Replaces the whole list with one row that carries the given trial id and address, and clicks
    // it, so each call starts exactly one refresh.
    void show_row(const std::string& address, const std::string& id) {
        MainWindow& window = app_.window();
        window.delete_all_rows();
        window.append_row({ascii("1"), gbk(u8"面霜"), ascii("20"), ascii("3"), gbk(u8"包邮"), ascii(id), ascii(address)});
        window.listing()->publish();
        ListMouse{window}.click_row(0);
    }

    // Atomic because the server's handler reads it while the test body writes it.
    std::atomic<const Answers*> answers_{nullptr};
    // Members are built in declaration order: answers_ exists before the server's handler can run,
    // and server_ before app_, which needs the server's port.
    RawServer server_;
    App app_;
};

TEST_F(DetailPanelAnswers, BadAnswersShowTheFixedPartsAndNothingElse) {
    const RawReply dropped{.drop = true};
    const std::string stats = R"({"total_apply":"25","total_passed":"3","quantity_remain":"2"})";
    // 1300 × 1300 pixels at 3 bytes each is 5,070,000 bytes of pixels before headers, hence the
    // check above 5,000,000.
    const QByteArray five_megabytes = encoded(QImage(1300, 1300, QImage::Format_RGB888), "BMP");
    ASSERT_GT(five_megabytes.size(), 5'000'000);
    const QByteArray progressive = progressive_jpeg();
    // Qt's progressive writer yields ten scans, as jpeg_outline confirms.
    ASSERT_EQ(jpeg_outline(ByteBuffer(progressive.begin(), progressive.end()))->scans, 10);
    const std::string_view progressive_view(progressive.constData(), static_cast<std::size_t>(progressive.size()));
    // requests counts what the server sees for the row: page and statistics always, plus the
    // picture only when the page names one; an address with a blank or a line break is never
    // requested, which leaves the statistics request alone. Oversized, undecodable or too-costly
    // pictures must leave the box empty, while a 5 MB BMP, a progressive JPEG and a megapixel JPEG
    // in 100 scans still show.
    const struct {
        const char* intent;
        std::string path;
        Answers answers;
        std::size_t requests;
        const char8_t* copies;
        const char8_t* status;
        bool picture;
    } cases[] = {
        {"every answer empty", "/page.html", {dropped, dropped, dropped}, 2, u8"份", u8"共人申请，已审核人， 剩余份", false},
        {"a page without markers", "/page.html", {ok("<html>hello</html>"), ok(stats), dropped}, 2, u8"份",
         u8"共25人申请，已审核3人， 剩余2份", false},
        {"statistics that are no JSON", "/page.html", {ok(good_page()), ok("<html>502</html>"), dropped}, 3, u8"20份",
         u8"共人申请，已审核人， 剩余份", false},
        {"picture bytes that are no picture", "/page.html", {ok(good_page()), ok(stats), ok("GIF89a, not really")}, 3,
         u8"20份", u8"共25人申请，已审核3人， 剩余2份", false},
        {"a 5 MB picture", "/page.html",
         {ok(good_page()), ok(stats), ok(std::string_view(five_megabytes.constData(), five_megabytes.size()))}, 3,
         u8"20份", u8"共25人申请，已审核3人， 剩余2份", true},
        {"a picture declaring 30,000 x 30,000 pixels", "/page.html", {ok(good_page()), ok(stats), ok(huge_png())}, 3,
         u8"20份", u8"共25人申请，已审核3人， 剩余2份", false},
        {"a progressive JPEG", "/page.html", {ok(good_page()), ok(stats), ok(progressive_view)}, 3, u8"20份",
         u8"共25人申请，已审核3人， 剩余2份", true},
        {"a JPEG of a megapixel at its limit of scans", "/page.html",
         {ok(good_page()), ok(stats), ok(test_support::many_scan_jpeg(1024, 1024, 100))}, 3, u8"20份",
         u8"共25人申请，已审核3人， 剩余2份", true},
        // Within the size bound, but a decoder would pass over the whole
        // picture 300 times, holding the window.
        {"a JPEG of 4096 x 4096 pixels in 300 scans", "/page.html",
         {ok(good_page()), ok(stats), ok(test_support::many_scan_jpeg(4096, 4096, 300))}, 3, u8"20份",
         u8"共25人申请，已审核3人， 剩余2份", false},
        {"an address holding a blank is never sent", "/page 1.html", {ok(good_page()), ok(stats), dropped}, 1, u8"份",
         u8"共25人申请，已审核3人， 剩余2份", false},
        {"an address holding a line break is never sent", "/page\r\nX-Evil: 1.html", {ok(good_page()), ok(stats), dropped},
         1, u8"份", u8"共25人申请，已审核3人， 剩余2份", false},
    };
    // A small picture is set before every case, so a case that expects no picture proves the panel
    // clears the old one rather than keeping it.
    const QByteArray previous = encoded(QImage(10, 10, QImage::Format_RGB32), "BMP");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // Points into cases, which outlives the loop and every request made in it.
        answers_ = &c.answers;
        app_.window().set_picture(Control::图片框_商品图片, ByteBuffer(previous.begin(), previous.end()));
        const std::size_t before = server_.requests().size();
        show_row(url(c.path), "7");
        EXPECT_EQ(server_.requests().size() - before, c.requests);
        const PanelView panel = panel_of(app_.window());
        EXPECT_EQ(panel.copies, gbk(c.copies));
        EXPECT_EQ(panel.status, gbk(c.status));
        EXPECT_EQ(panel.picture, c.picture);
        EXPECT_EQ(panel.address, ascii(url(c.path)));
        EXPECT_TRUE(panel_shown(app_.window()));
    }
}

TEST_F(DetailPanelAnswers, TheThreeRequestsCarryNoCookieAndNoBlockOfTheirOwn) {
    const Answers answers{ok(good_page()), ok("{}"), ok("")};
    answers_ = &answers;
    app_.window().set_enabled(Control::按钮_登陆, true);
    QTest::mouseClick(app_.window().control(Control::按钮_登陆), Qt::LeftButton);
    ASSERT_EQ(app_.jar().text(), ascii("sid=S1"));  // signed in: the jar is not empty

    show_row(url("/page.html"), "7");
    const auto requests = server_.requests();
    // Four requests: the sign-in POST first, then the page, the statistics and the picture.
    ASSERT_EQ(requests.size(), 4u);
    const std::string host = "Host: vip.trialdesk.localhost:" + std::to_string(server_.port());
    // Each of the three requests must equal a request built only from the host line, agent_line
    // and default_lines for its URL, so the jar's sid cookie must not appear.
    for (const auto& [index, path] : {std::pair{1, "/page.html"}, {2, "/data/7/"}, {3, "/pic"}}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(requests[static_cast<std::size_t>(index)],
                  request_bytes(std::string("GET ") + path + " HTTP/1.1",
                                std::vector<std::string>{host, agent_line()} + default_lines(url(path))));
    }
}

}  // namespace
}  // namespace trialdesk
