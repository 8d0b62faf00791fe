#include "demo/catalogue.h"

#include <array>
#include <charconv>

namespace trialdesk::demo {

namespace {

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

// Digits with a blank or a line break inside now and then, as the service's
// pages show large numbers.
std::string applicants_text(int value, int index) {
    std::string digits = std::to_string(value);
    if (index % 7 == 3 && digits.size() > 1) return "\r\n  " + digits.substr(0, 1) + " " + digits.substr(1) + "\r\n";
    if (index % 5 == 2 && digits.size() > 3) return digits.substr(0, digits.size() - 3) + " " + digits.substr(digits.size() - 3);
    return digits;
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
    const int cate = to_int(key.cate, 0) % 10;
    const int type = to_int(key.type, 1);
    const int order = to_int(key.try_order, 0);
    const bool ascending = key.sort == "asc";
    const int total = pages * shape.items_per_page;
    for (int i = 0; i < shape.items_per_page; ++i) {
        const int slot = (page - 1) * shape.items_per_page + i;
        const int index = ascending ? total - 1 - slot : slot;  // the same trials, the other way round
        Trial trial;
        trial.id = 100000 + type * 50000 + cate * 5000 + order * 1000 + index;
        trial.kind = index % 11 == 10 ? TrialKind::none : static_cast<TrialKind>(index % 3);
        trial.title = std::string(kAdjectives[static_cast<std::size_t>(index) % kAdjectives.size()]) +
                      kProducts[static_cast<std::size_t>(cate)][static_cast<std::size_t>(index / 8) % 4] +
                      " " + std::to_string(index + 1) + "号";
        trial.copies = std::to_string(1 + (index * 37) % 300);
        trial.applicants = applicants_text((index * 131 + cate * 7) % 3000, index);
        const bool free_shipping = key.posfree == "1" || (key.posfree != "2" && index % 4 != 1);
        trial.shipping = free_shipping ? "包邮" : "不包邮";
        trials.push_back(std::move(trial));
    }
    return trials;
}

}  // namespace trialdesk::demo
