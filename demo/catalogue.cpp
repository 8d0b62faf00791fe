#include "demo/catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace trialdesk::demo {

namespace {

constexpr int kTypeStep = 1'000'000;
constexpr int kCateStep = 100'000;

int to_int(const std::string& text, int fallback) {
    int value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

constexpr std::array<const char*, 8> kAdjectives = {"清新", "经典", "轻奢", "原装", "限量", "加厚", "便携", "天然"};

constexpr std::array<std::array<const char*, 4>, 10> kProducts = {{
    {"保温杯", "面霜", "蓝牙耳机", "收纳箱"},      // 全部商品
    {"连衣裙", "针织衫", "半身裙", "风衣"},        // 潮流女装
    {"衬衫", "夹克", "休闲裤", "卫衣"},            // 精品男装
    {"运动鞋", "双肩包", "行李箱", "凉鞋"},        // 鞋子箱包
    {"手链", "发夹", "太阳镜", "围巾"},            // 时尚配饰
    {"坚果礼盒", "红枣", "绿茶", "牛肉干"},        // 美食/特产
    {"充电宝", "电动牙刷", "路由器", "电饭煲"},    // 数码家电
    {"毛巾", "抱枕", "晾衣架", "餐具套装"},        // 家居日用
    {"精华液", "洗面奶", "面膜", "防晒霜"},        // 美容护肤
    {"试用大礼包", "体验装", "新品尝鲜", "组合装"},  // 综合试用
}};

// Where a trial stands: its directory, its category and its place in the
// category, newest first.
struct Place {
    int type = 1;
    int cate = 0;
    int index = 0;
};

// The numbers of a trial, cheap enough to sort a whole listing by.
struct Facts {
    int index = 0;
    int copies = 0;
    int applicants = 0;
    int passed = 0;
    int price = 0;
    bool free_shipping = false;
};

Facts facts_of(const Place& place) {
    const int i = place.index;
    Facts facts;
    facts.index = i;
    facts.copies = 5 + (i * 37 + place.cate * 13) % 296;
    facts.applicants = 40 + (i * 131 + place.cate * 7) % 2960;
    facts.passed = std::min(facts.copies, facts.applicants / 9);
    facts.price = 19 + (i * 53 + place.cate * 11) % 480;
    facts.free_shipping = i % 4 != 1;
    return facts;
}

// Digits with a blank or a line break inside now and then, as the service's
// pages show large numbers.
std::string applicants_text(int value, int index) {
    std::string digits = std::to_string(value);
    if (index % 7 == 3 && digits.size() > 1) return "\r\n  " + digits.substr(0, 1) + " " + digits.substr(1) + "\r\n";
    if (index % 5 == 2 && digits.size() > 3) return digits.substr(0, digits.size() - 3) + " " + digits.substr(digits.size() - 3);
    return digits;
}

// Thousands apart by a blank, as some merchants write their guarantee.
std::string spaced_thousands(int value) {
    const std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(' ');
        out.push_back(digits[i]);
    }
    return out;
}

Trial make_trial(const Place& place) {
    const Facts facts = facts_of(place);
    const int i = place.index;
    Trial trial;
    trial.id = place.type * kTypeStep + place.cate * kCateStep + i;
    trial.kind = i % 11 == 10 ? TrialKind::none : static_cast<TrialKind>(i % 3);
    trial.title = std::string(kAdjectives[static_cast<std::size_t>(i) % kAdjectives.size()]) +
                  kProducts[static_cast<std::size_t>(place.cate)][static_cast<std::size_t>(i / 8) % 4] + " " +
                  std::to_string(i + 1) + "号";
    trial.copies_count = facts.copies;
    trial.applicant_count = facts.applicants;
    trial.passed_count = facts.passed;
    trial.remaining_count = facts.copies - facts.passed;
    trial.price = facts.price;
    trial.copies = std::to_string(facts.copies);
    trial.applicants = applicants_text(facts.applicants, i);
    trial.free_shipping = facts.free_shipping;
    trial.shipping = facts.free_shipping ? "包邮" : "不包邮";
    trial.advance = std::to_string(facts.price) + ".00";
    const int guarantee = facts.price * facts.copies;
    trial.guarantee = i % 5 == 0 ? spaced_thousands(guarantee) : std::to_string(guarantee);
    trial.picture = static_cast<PictureFormat>((i / 3) % 3);
    trial.animated = trial.picture == PictureFormat::gif && (i / 9) % 2 == 0;
    trial.closed = i % 6 == 5;
    return trial;
}

Place listing_place(const ListingKey& key) {
    return {std::clamp(to_int(key.type, 1), 1, 9), std::clamp(to_int(key.cate, 0), 0, 9), 0};
}

// The index of the k-th trial (from 0) that the shipping choice lets
// through: "1" free shipping only, "2" paid shipping only, else every one.
int filtered_index(const std::string& posfree, int k) {
    if (posfree == "1") return (k / 3) * 4 + std::array{0, 2, 3}[static_cast<std::size_t>(k % 3)];
    if (posfree == "2") return 4 * k + 1;
    return k;
}

// The value a sort key orders by: 1 price, 2 popularity (applicants),
// 3 copies, 4 remaining copies; 0 (newest) orders by place alone.
int sort_value(const Facts& facts, int order) {
    switch (order) {
    case 1: return facts.price;
    case 2: return facts.applicants;
    case 3: return facts.copies;
    case 4: return facts.copies - facts.passed;
    default: return -facts.index;  // newest first: the lowest place
    }
}

}  // namespace

int page_count(const ListingKey& key, const CatalogueShape& shape) {
    if (shape.pages > 0) return shape.pages;
    const int cate = to_int(key.cate, 0);
    const int base = cate == 0 ? 5 : 1 + cate % 4;  // 全部商品: 5 pages; others 1 to 4
    return base + (key.type == "2" ? 1 : 0);
}

std::vector<Trial> page_trials(const ListingKey& key, int page, const CatalogueShape& shape) {
    std::vector<Trial> trials;
    const int pages = page_count(key, shape);
    if (page < 1 || page > pages) return trials;
    const int total = pages * shape.items_per_page;
    const Place listing = listing_place(key);
    const int order = to_int(key.try_order, 0);
    const bool ascending = key.sort == "asc";

    // Every trial of the listing, by its sort value (descending unless
    // "asc"), ties newest first.
    std::vector<Facts> all(static_cast<std::size_t>(total));
    for (int k = 0; k < total; ++k)
        all[static_cast<std::size_t>(k)] = facts_of({listing.type, listing.cate, filtered_index(key.posfree, k)});
    std::stable_sort(all.begin(), all.end(), [&](const Facts& a, const Facts& b) {
        const int va = sort_value(a, order);
        const int vb = sort_value(b, order);
        return ascending ? va < vb : va > vb;
    });

    const int first = (page - 1) * shape.items_per_page;
    for (int slot = first; slot < first + shape.items_per_page; ++slot)
        trials.push_back(make_trial({listing.type, listing.cate, all[static_cast<std::size_t>(slot)].index}));
    return trials;
}

std::optional<Trial> find_trial(int id) {
    const int type = id / kTypeStep;
    if (type < 1 || type > 9) return std::nullopt;
    return make_trial({type, (id / kCateStep) % 10, id % kCateStep});
}

}  // namespace trialdesk::demo
