#include <algorithm>
#include <string>
#include <vector>

#include <QComboBox>

#include "shell_fixture.h"
#include "text/text_ops.h"

namespace trialdesk {
namespace {

using testing::ShellTest;

// What the user sees of the sort and shipping choices: a collection with
// them, read off the list.
class SortChoicesTest : public ShellTest {
protected:
    SortChoicesTest() { window().set_enabled(Control::按钮_采集, true); }

    // The numbers a column shows; for titles, the trial's place in its
    // category, newest first, which ends them: "清新连衣裙 3号".
    std::vector<std::int32_t> column_numbers(int column) {
        std::vector<std::int32_t> numbers;
        for (int row = 0; row < window().row_count(); ++row) {
            std::string cell = window().cell_text(row, column).bytes();
            if (column == kColumnTitle) cell = cell.substr(cell.rfind(' ') + 1);
            numbers.push_back(text_to_int(ascii(cell)));
        }
        return numbers;
    }
};

TEST_F(SortChoicesTest, CollectedRowsComeInTheChosenOrderAndShipping) {
    using Numbers = std::vector<std::int32_t>;
    constexpr bool rising = true;
    constexpr bool falling = false;
    const struct {
        const char* intent;
        Control radio, combo;
        int entry;
        int shipping;  // entry of 组合框_是否免邮
        int column;    // whose numbers show the order
        bool ascending;
    } cases[] = {
        {"newest first", Control::单选框_最新, Control::组合框_最新上线, 0, 0, kColumnTitle, rising},
        {"oldest first", Control::单选框_最新, Control::组合框_最新上线, 1, 0, kColumnTitle, falling},
        {"most applicants first", Control::单选框_人气, Control::组合框_人气, 0, 0, kColumnApplicants, falling},
        {"fewest applicants first, free shipping only", Control::单选框_人气, Control::组合框_人气, 1, 1,
         kColumnApplicants, rising},
        {"most copies first, paid shipping only", Control::单选框_份数, Control::组合框_份数, 0, 2, kColumnCopies,
         falling},
        {"fewest copies first", Control::单选框_份数, Control::组合框_份数, 1, 0, kColumnCopies, rising},
    };
    click(Control::单选框_潮流女装);  // two pages: the order holds across the page break
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        window().delete_all_rows();
        click(c.radio);
        ASSERT_TRUE(window().control(c.combo)->isEnabled());
        widget<QComboBox>(c.combo)->setCurrentIndex(c.entry);
        widget<QComboBox>(Control::组合框_是否免邮)->setCurrentIndex(c.shipping);
        click(Control::按钮_采集);
        ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_采集) == gbk(u8"开始采集"); }));
        ASSERT_EQ(window().row_count(), 40);

        const Numbers numbers = column_numbers(c.column);
        EXPECT_TRUE(c.ascending ? std::is_sorted(numbers.begin(), numbers.end())
                                : std::is_sorted(numbers.rbegin(), numbers.rend()))
            << ::testing::PrintToString(numbers);
        EXPECT_NE(numbers.front(), numbers.back());  // not one value throughout: the order says something
        for (int row = 0; row < window().row_count(); ++row) {
            const GbkText shipping = window().cell_text(row, kColumnShipping);
            if (c.shipping != 0) {
                EXPECT_EQ(shipping, gbk(c.shipping == 1 ? u8"包邮" : u8"不包邮")) << row;
            }
        }
    }
}

}  // namespace
}  // namespace trialdesk
