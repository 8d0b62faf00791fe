#pragma once

#include <string_view>

namespace trialdesk {

// Every control of the main window by its form name. The window gives each
// control its form name as Qt objectName; the service layer addresses
// controls through these enumerators only, so a mistyped name cannot compile.
#define TRIALDESK_CONTROLS(X)                                                                   \
    /* the window itself */                                                                     \
    X(超级列表框1) X(分组框6) X(分组框5) X(分组框3) X(分组框2) X(分组框1) X(分组框4)            \
    X(按钮_采集) X(按钮_全选) X(按钮_清空列表) X(标签8) X(编辑框_间隔) X(按钮_开始申请)          \
    X(状态条1)                                                                                  \
    /* login */                                                                                 \
    X(标签2) X(编辑框_用户名) X(标签3) X(编辑框_密码) X(标签_登陆状态) X(按钮_登陆)              \
    /* directory */                                                                             \
    X(单选框_最新试用) X(单选框_近期试用)                                                       \
    /* category */                                                                              \
    X(单选框_全部商品) X(单选框_潮流女装) X(单选框_精品男装) X(单选框_鞋子箱包)                  \
    X(单选框_时尚配饰) X(单选框_美食特产) X(单选框_数码家电) X(单选框_家居日用)                  \
    X(单选框_美容护肤) X(单选框_综合试用)                                                       \
    /* sort order */                                                                            \
    X(单选框_最新) X(组合框_最新上线) X(单选框_价格) X(组合框_价格) X(单选框_人气)               \
    X(组合框_人气) X(单选框_份数) X(组合框_份数) X(单选框_剩余份数) X(组合框_剩余份数)            \
    /* result filters */                                                                        \
    X(选择框_采集页数) X(编辑框_页数) X(选择框_份数过滤) X(编辑框_份数) X(选择框_人数过滤)       \
    X(编辑框_人数) X(标签1) X(组合框_是否免邮)                                                  \
    /* detail panel */                                                                          \
    X(标签5) X(标签_份数) X(标签6) X(标签_邮费) X(标签7) X(标签_垫付) X(标签4) X(标签_担保金)    \
    X(标签9) X(标签_申请状态) X(标签10) X(标签_商品详情) X(标签_商品地址) X(图片框_商品图片)

enum class Control {
#define TRIALDESK_ENUMERATOR(name) name,
    TRIALDESK_CONTROLS(TRIALDESK_ENUMERATOR)
#undef TRIALDESK_ENUMERATOR
};

// The form name in UTF-8, as the window uses it for objectName.
std::string_view form_name(Control control);

// Every control, in form order.
inline constexpr Control kAllControls[] = {
#define TRIALDESK_ENTRY(name) Control::name,
    TRIALDESK_CONTROLS(TRIALDESK_ENTRY)
#undef TRIALDESK_ENTRY
};

}  // namespace trialdesk
