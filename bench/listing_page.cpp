/*
 * Builds a listing page of a requested byte size in UTF-8 or GBK: a header, as many generated item
 * entries as fit, newline padding and a footer. Each piece is encoded before its size is counted,
 * so the size check holds in the chosen encoding. One Dice with a fixed seed is passed through
 * every title, count, shipping flag and description, so the same size and encoding give the same
 * page. repeated_character builds a run of one two-byte pair for boundary searches.
 */
#include "bench/listing_page.h"

#include <cstdint>
#include <random>
#include <string_view>

#include "text/code_page.h"

namespace trialdesk::bench {

namespace {

// The page is written as UTF-8 in this file; char8_t literals keep the
// compiler's execution character set out of it.
std::string_view utf8(std::u8string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// Common characters of product titles and descriptions; three UTF-8 bytes
// and two GBK bytes each.
constexpr std::u8string_view kHanzi =
    u8"的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说"
    u8"产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从"
    u8"业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么"
    u8"利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常"
    u8"文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被"
    u8"干做必战先回则任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六"
    u8"共权收证改清己美再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科"
    u8"张信马节话米整空元况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非"
    u8"验连断深难近矿千周委素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标"
    u8"写存候毛亲快效斯院查江型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严";

// Full-width punctuation between the sentences of a description.
constexpr std::u8string_view kPunctuation[] = {u8"，", u8"。", u8"、", u8"；"};

// A fixed generator: mt19937's sequence is defined by the standard, so the
// page is the same on every machine (the distributions are not, hence `%`).
class Dice {
public:
    // The remainder of the raw 32-bit draw, in 0..n-1; n must be above zero.
    std::uint32_t below(std::uint32_t n) { return engine_() % n; }
    // Inclusive at both ends: between(6, 24) draws below(19), giving 6 to 24.
    std::uint32_t between(std::uint32_t low, std::uint32_t high) { return low + below(high - low + 1); }

private:
    // Each Dice starts this same sequence, and listing_page makes a new one per call.
    std::mt19937 engine_{20240601u};
};

void append_hanzi(std::string& out, Dice& dice, std::size_t count) {
    constexpr std::size_t kHanziBytes = 3;
    // Picking index times three always lands on the first byte of a whole character, so no
    // character is split.
    const auto characters = static_cast<std::uint32_t>(kHanzi.size() / kHanziBytes);
    for (std::size_t i = 0; i < count; ++i)
        out.append(utf8(kHanzi.substr(dice.below(characters) * kHanziBytes, kHanziBytes)));
}

std::string description(Dice& dice) {
    std::string text;
    // 60 to 110 sentences of 6 to 24 characters plus one three-byte mark: 60 × 21 = 1,260 to 110 ×
    // 75 = 8,250 UTF-8 bytes.
    const std::uint32_t sentences = dice.between(60, 110);
    for (std::uint32_t i = 0; i < sentences; ++i) {
        append_hanzi(text, dice, dice.between(6, 24));
        text.append(utf8(kPunctuation[dice.below(4)]));
    }
    return text;
}

// The draws happen in a fixed order: title length, copies, applicants, shipping, then description.
// Reordering them changes this item and every item after it.
std::string listing_item(Dice& dice, std::uint32_t id) {
    std::string title;
    append_hanzi(title, dice, dice.between(8, 24));
    const std::string number = std::to_string(id);
    std::string item;
    item += "<dd class=\"item\">\n<a href=\"http://detail.localhost/item/" + number +
            ".html\" target=\"_blank\"><img src=\"http://img.localhost/" + number + ".jpg\" alt=\"" +
            title + "\" /></a>\n";
    item += "<h3><a href=\"http://detail.localhost/item/" + number + ".html\" title=\"" + title + "\">" +
            title + "</a></h3>\n";
    item += utf8(u8"<p class=\"num\">试用份数：<em>");
    item += std::to_string(dice.between(1, 500));
    item += utf8(u8"</em>份　申请人数：<em>");
    item += std::to_string(dice.between(0, 90000));
    item += utf8(u8"</em>人</p>\n");
    item += utf8(dice.below(2) == 0 ? u8"<p class=\"ship\">包邮</p>\n" : u8"<p class=\"ship\">不包邮</p>\n");
    item += "</dd>\n<div class=\"desc\">" + description(dice) + "</div>\n";
    return item;
}

std::string encoded(std::string_view text, PageEncoding encoding) {
    if (encoding == PageEncoding::utf8) return std::string(text);
    return utf8_to_gbk(text).bytes();
}

}  // namespace

std::string listing_page(std::size_t size, PageEncoding encoding) {
    Dice dice;
    std::string page = encoded(utf8(
        u8"<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>免费试用_试用中心</title>\n"
        u8"</head>\n<body>\n<dl class=\"list\">\n"),
        encoding);
    const std::string footer =
        encoded(utf8(u8"</dl>\n<div class=\"pages\">共 100 页</div>\n</body>\n</html>\n"), encoding);
    // Ids run up from 100001, one per item.
    for (std::uint32_t id = 100001;; ++id) {
        std::string item = encoded(listing_item(dice, id), encoding);
        // The item that would push past `size` is dropped. If the header and footer alone exceed
        // `size`, no item is added and the page comes out longer than `size`.
        if (page.size() + item.size() + footer.size() > size) break;
        page += item;
    }
    // Newlines fill the gap so the total is exactly `size`; the strict test keeps the unsigned
    // subtraction from wrapping.
    if (page.size() + footer.size() < size) page.append(size - page.size() - footer.size(), '\n');
    page += footer;
    return page;
}

// Pairs are added only while two more bytes fit, so an odd size gives one byte less: size 5 gives
// 4 bytes, and 0 or 1 give an empty string.
std::string repeated_character(std::size_t size, char lead, char trail) {
    std::string run;
    run.reserve(size);
    while (run.size() + 2 <= size) {
        run.push_back(lead);
        run.push_back(trail);
    }
    return run;
}

}  // namespace trialdesk::bench
