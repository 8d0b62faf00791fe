/*
 * Walks every page of several listings and checks that each comes in the order its query key
 * names. For each key, the test collects the sorted field of every trial across all pages and
 * checks the shipping filter on each one. It then expects one value per trial, no repeated ids,
 * the values sorted in the stated direction, and not all the same.
 */
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "demo/catalogue.h"

namespace trialdesk::demo {
namespace {

// The sort orders that the list cannot show (price, remaining copies) and
// the shipping choice, read from every page of a listing.
TEST(DemoCatalogue, ListingsComeInTheOrderTheirQueryNames) {
    // value picks the field the key's order sorts by, and ascending gives the direction that is
    // expected.
    const struct {
        const char* intent;
        ListingKey key;
        int (*value)(const Trial&);
        bool ascending;
    } cases[] = {
        {"price, highest first", {"1", "0", "1", "0", "desc"}, [](const Trial& t) { return t.price; }, false},
        {"price, lowest first", {"1", "0", "1", "0", "asc"}, [](const Trial& t) { return t.price; }, true},
        {"remaining copies, most first", {"2", "0", "4", "3", "desc"},
         [](const Trial& t) { return t.remaining_count; }, false},
        {"remaining copies, fewest first, free shipping", {"1", "1", "4", "6", "asc"},
         [](const Trial& t) { return t.remaining_count; }, true},
        {"popularity, fewest applicants first, paid shipping", {"1", "2", "2", "0", "asc"},
         [](const Trial& t) { return t.applicant_count; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        std::vector<int> values;
        std::set<int> ids;
        const int pages = page_count(c.key);
        for (int page = 1; page <= pages; ++page) {
            for (const Trial& trial : page_trials(c.key, page, {})) {
                values.push_back(c.value(trial));
                ids.insert(trial.id);
                // A posfree of "1" requires free shipping on every trial and "2" requires none;
                // any other value checks nothing.
                if (c.key.posfree == "1") {
                    EXPECT_TRUE(trial.free_shipping) << trial.id;
                }
                if (c.key.posfree == "2") {
                    EXPECT_FALSE(trial.free_shipping) << trial.id;
                }
            }
        }
        // Every page is expected to hold 20 trials, so a key with 3 pages must yield 60 values.
        ASSERT_EQ(values.size(), static_cast<std::size_t>(pages * 20));
        // The set drops repeated ids, so equal sizes mean no trial shows up on two pages or twice
        // on one.
        EXPECT_EQ(ids.size(), values.size());  // every trial once
        // A descending order is checked as an ascending one read backwards.
        EXPECT_TRUE(c.ascending ? std::is_sorted(values.begin(), values.end())
                                : std::is_sorted(values.rbegin(), values.rend()));
        // Equal first and last values would pass either sort check, so this makes sure the order
        // was really tested.
        EXPECT_NE(values.front(), values.back());
    }
}

}  // namespace
}  // namespace trialdesk::demo
