/*
 * Holds the main window's form as constant tables: the controls with their places, captions and
 * flags, the list's columns, the status bar's parts and the tab order. Each is handed out as a
 * span, and form_control finds one control's entry by searching the controls table. window_title
 * builds the title text from the publisher's home address.
 */
#include "shell/form_layout.h"

#include "text/text_ops.h"

namespace trialdesk {

namespace {

using enum ControlKind;
using C = Control;

// An empty parent: the control sits directly in the window's client area, and its x and y are
// client coordinates.
constexpr std::optional<Control> kWindow{};

// Places are those of the form: x,y within the window's client area, or
// within the group box for the controls inside one.
constexpr FormControl kControls[] = {
    // The window itself.
    {C::超级列表框1, list_view, kWindow, 4, 10, 497, 403, u8""},
    {C::分组框6, group_box, kWindow, 5, 412, 497, 170, u8""},
    {C::分组框5, group_box, kWindow, 505, 4, 168, 91, u8"试客登陆"},
    {C::分组框3, group_box, kWindow, 505, 98, 168, 40, u8"目录"},
    {C::分组框2, group_box, kWindow, 505, 142, 168, 137, u8"分类"},
    {C::分组框1, group_box, kWindow, 505, 283, 168, 136, u8"排序方式"},
    {C::分组框4, group_box, kWindow, 505, 423, 168, 102, u8"结果过滤"},
    {C::按钮_采集, push_button, kWindow, 505, 529, 63, 24, u8"开始采集"},
    {C::按钮_全选, push_button, kWindow, 572, 529, 36, 24, u8"全选"},
    {C::按钮_清空列表, push_button, kWindow, 610, 529, 63, 24, u8"清空列表"},
    {C::标签8, label, kWindow, 506, 560, 97, 16, u8"间隔：     毫秒"},
    {C::编辑框_间隔, edit_box, kWindow, 537, 560, 32, 16, u8"500", kIntegerInput | kCentred | kOverCaptionGap, {},
     C::标签8},
    {C::按钮_开始申请, push_button, kWindow, 606, 556, 67, 24, u8"开始申请"},
    {C::状态条1, status_bar, kWindow, 0, 585, 677, 20, u8""},

    // Login.
    {C::标签2, label, C::分组框5, 9, 19, 36, 16, u8"账号："},
    {C::编辑框_用户名, edit_box, C::分组框5, 45, 19, 115, 18, u8"", kPlain, {}, C::标签2},
    {C::标签3, label, C::分组框5, 9, 40, 36, 16, u8"密码："},
    {C::编辑框_密码, edit_box, C::分组框5, 45, 40, 115, 18, u8"", kPassword, {}, C::标签3},
    {C::标签_登陆状态, label, C::分组框5, 12, 65, 91, 16, u8"状态：未登陆", kRedText},
    {C::按钮_登陆, push_button, C::分组框5, 110, 61, 50, 22, u8"登陆"},

    // Directory.
    {C::单选框_最新试用, radio_button, C::分组框3, 8, 13, 72, 24, u8"最新试用", kChecked},
    {C::单选框_近期试用, radio_button, C::分组框3, 88, 13, 72, 24, u8"近期试用"},

    // Category, two columns of five.
    {C::单选框_全部商品, radio_button, C::分组框2, 8, 14, 80, 24, u8"全部商品", kChecked},
    {C::单选框_潮流女装, radio_button, C::分组框2, 89, 14, 75, 24, u8"潮流女装"},
    {C::单选框_精品男装, radio_button, C::分组框2, 8, 38, 80, 24, u8"精品男装"},
    {C::单选框_鞋子箱包, radio_button, C::分组框2, 89, 38, 75, 24, u8"鞋子箱包"},
    {C::单选框_时尚配饰, radio_button, C::分组框2, 8, 63, 72, 24, u8"时尚配饰"},
    {C::单选框_美食特产, radio_button, C::分组框2, 89, 63, 75, 24, u8"美食/特产"},
    {C::单选框_数码家电, radio_button, C::分组框2, 8, 87, 80, 24, u8"数码家电"},
    {C::单选框_家居日用, radio_button, C::分组框2, 89, 87, 75, 24, u8"家居日用"},
    {C::单选框_美容护肤, radio_button, C::分组框2, 8, 110, 80, 24, u8"美容护肤"},
    {C::单选框_综合试用, radio_button, C::分组框2, 89, 110, 72, 24, u8"综合试用"},

    // Sort order: each radio button has no caption; the combo box to its
    // right stands for its label.
    {C::单选框_最新, radio_button, C::分组框1, 8, 21, 24, 16, u8"", kChecked, {}, {}, u8"最新"},
    {C::组合框_最新上线, combo_box, C::分组框1, 24, 18, 138, 20, u8"", kPlain, {u8"最新上线", u8"最早上线"}},
    {C::单选框_价格, radio_button, C::分组框1, 7, 44, 24, 16, u8"", kPlain, {}, {}, u8"价格"},
    {C::组合框_价格, combo_box, C::分组框1, 24, 41, 138, 20, u8"", kPlain, {u8"价格从高到低", u8"价格从低到高"}},
    {C::单选框_人气, radio_button, C::分组框1, 7, 67, 24, 16, u8"", kPlain, {}, {}, u8"人气"},
    {C::组合框_人气, combo_box, C::分组框1, 24, 64, 138, 20, u8"", kPlain, {u8"人气从高到低", u8"人气从低到高"}},
    {C::单选框_份数, radio_button, C::分组框1, 7, 90, 24, 16, u8"", kPlain, {}, {}, u8"份数"},
    {C::组合框_份数, combo_box, C::分组框1, 24, 87, 138, 20, u8"", kPlain, {u8"份数从多到少", u8"份数从少到多"}},
    {C::单选框_剩余份数, radio_button, C::分组框1, 7, 113, 24, 16, u8"", kPlain, {}, {}, u8"剩余份数"},
    {C::组合框_剩余份数, combo_box, C::分组框1, 24, 110, 138, 20, u8"", kPlain,
     {u8"剩余份数从多到少", u8"剩余份数从少到多"}},

    // Result filters: an edit box lies over the five-blank gap of each
    // check box's caption, so that the caption reads around the number.
    {C::选择框_采集页数, check_box, C::分组框4, 4, 18, 161, 16, u8"只采集前     页商品"},
    {C::编辑框_页数, edit_box, C::分组框4, 78, 17, 24, 16, u8"10", kIntegerInput | kCentred | kOverCaptionGap, {},
     C::选择框_采集页数},
    {C::选择框_份数过滤, check_box, C::分组框4, 4, 33, 161, 24, u8"只保留份数     +的商品"},
    {C::编辑框_份数, edit_box, C::分组框4, 90, 36, 24, 16, u8"100", kIntegerInput | kCentred | kOverCaptionGap, {},
     C::选择框_份数过滤},
    {C::选择框_人数过滤, check_box, C::分组框4, 4, 52, 161, 24, u8"只保留人数     -的商品"},
    {C::编辑框_人数, edit_box, C::分组框4, 90, 55, 24, 16, u8"1000", kIntegerInput | kCentred | kOverCaptionGap, {},
     C::选择框_人数过滤},
    {C::标签1, label, C::分组框4, 11, 77, 64, 16, u8"是否包邮："},
    {C::组合框_是否免邮, combo_box, C::分组框4, 70, 76, 60, 20, u8"", kPlain, {u8"全部", u8"免邮", u8"收邮"}, C::标签1},

    // Detail panel.
    {C::标签5, label, C::分组框6, 23, 15, 62, 16, u8"试用份数：", kCaptionFont},
    {C::标签_份数, label, C::分组框6, 83, 15, 150, 16, u8""},
    {C::标签6, label, C::分组框6, 23, 41, 62, 16, u8"邮费状态：", kCaptionFont},
    {C::标签_邮费, label, C::分组框6, 83, 41, 150, 16, u8""},
    {C::标签7, label, C::分组框6, 23, 67, 62, 16, u8"垫付金额：", kCaptionFont},
    {C::标签_垫付, label, C::分组框6, 83, 67, 150, 16, u8""},
    {C::标签4, label, C::分组框6, 10, 95, 72, 16, u8"商家担保金：", kCaptionFont},
    {C::标签_担保金, label, C::分组框6, 83, 95, 150, 16, u8""},
    {C::标签9, label, C::分组框6, 23, 122, 62, 16, u8"申请状态：", kCaptionFont},
    {C::标签_申请状态, label, C::分组框6, 83, 122, 400, 16, u8""},
    {C::标签10, label, C::分组框6, 23, 146, 62, 16, u8"商品详情：", kCaptionFont},
    {C::标签_商品详情, label, C::分组框6, 83, 146, 400, 16, u8"", kBlueText},
    {C::标签_商品地址, label, C::分组框6, 363, 154, 40, 8, u8"", kHidden},
    {C::图片框_商品图片, picture_box, C::分组框6, 275, 13, 215, 101, u8"", kPlain, {}, {}, u8"商品图片"},
};

// Widths in the form's pixels. 商品ID and 商品地址 are zero wide, so they take no room on screen while
// each row still holds their cells, which go into exports and copied rows. The columns marked true
// are right-aligned.
constexpr FormColumn kColumns[] = {
    {u8"ID", 46, false},      {u8"商品名称", 206, false}, {u8"试用份数", 60, true}, {u8"申请人数", 60, true},
    {u8"是否包邮", 60, true}, {u8"商品ID", 0, false},     {u8"商品地址", 0, false}, {u8"申请状态", 60, false},
};

// Each part's right edge in the form's pixels: the first runs to 200, the second from 200 to 350,
// the last from 350 to the bar's end. The texts are the starting ones, with counts of zero.
constexpr FormStatusPart kStatusParts[] = {
    {200, u8"工作状态：待机中.."},
    {350, u8"申请成功：0个"},
    {-1, u8"申请失败：0个"},
};

// Only controls that take focus are listed: labels, group boxes, the picture box, the status bar
// and the hidden 标签_商品地址 are left out. The interval edit box sits between 清空列表 and 开始申请, and the
// list comes last.
constexpr Control kTabOrder[] = {
    C::编辑框_用户名, C::编辑框_密码, C::按钮_登陆,
    C::单选框_最新试用, C::单选框_近期试用,
    C::单选框_全部商品, C::单选框_潮流女装, C::单选框_精品男装, C::单选框_鞋子箱包, C::单选框_时尚配饰,
    C::单选框_美食特产, C::单选框_数码家电, C::单选框_家居日用, C::单选框_美容护肤, C::单选框_综合试用,
    C::单选框_最新, C::组合框_最新上线, C::单选框_价格, C::组合框_价格, C::单选框_人气, C::组合框_人气,
    C::单选框_份数, C::组合框_份数, C::单选框_剩余份数, C::组合框_剩余份数,
    C::选择框_采集页数, C::编辑框_页数, C::选择框_份数过滤, C::编辑框_份数, C::选择框_人数过滤, C::编辑框_人数,
    C::组合框_是否免邮,
    C::按钮_采集, C::按钮_全选, C::按钮_清空列表, C::编辑框_间隔, C::按钮_开始申请,
    C::超级列表框1,
};

}  // namespace

std::span<const FormControl> form_controls() {
    // The array converts to a span over all its entries; the tables are constexpr at namespace
    // scope, so every span stays valid for the program's whole run.
    return kControls;
}

const FormControl& form_control(Control control) {
    // The table is walked from its start on every call, and the first entry with that control is
    // returned.
    for (const auto& entry : kControls)
        if (entry.control == control) return entry;
    return kControls[0];  // unreachable: every control is in the table (tested)
}

std::span<const FormColumn> list_columns() {
    return kColumns;
}

std::span<const FormStatusPart> status_parts() {
    return kStatusParts;
}

GbkText window_title(const GbkText& publisher_home_url) {
    // The scheme is taken off only when it stands at the very start: a find_text result of 1 marks
    // the first position, as the start one past the scheme's length passed to mid_text shows.
    const GbkText scheme = ascii("http://");
    // The whole length is asked for, never less than what follows the scheme, so that nothing
    // after the scheme is cut.
    const auto length = static_cast<TextPos>(publisher_home_url.size());
    const GbkText host = find_text(publisher_home_url, scheme) == 1
                             ? mid_text(publisher_home_url, static_cast<TextPos>(scheme.size()) + 1, length)
                             : publisher_home_url;
    // The program's name is plain ASCII; the host keeps the GBK text it came with.
    return ascii("TrialDesk - ") + host;
}

std::span<const Control> tab_order() {
    return kTabOrder;
}

}  // namespace trialdesk
