#pragma once

#include <optional>

#include "service/run_context.h"
#include "text/gbk_text.h"

namespace trialdesk {

// The listing the user asked for, each value put into the listing URL as
// it stands. A value whose controls are all unset is empty.
struct ListingQuery {
    GbkText type;       // directory: "1" or "2"
    GbkText posfree;    // shipping choice: "0", "1", "2", or "-1" with none selected
    GbkText try_order;  // sort key: "0" to "4"
    GbkText cate;       // category: "0" to "9"
    GbkText sort;       // "desc" or "asc"
    GbkText keyword;    // always empty
};

// Reads the query from the directory, shipping, category and sort controls.
ListingQuery read_listing_query(const WindowOps& window);

// The same, from a worker: one hand-off to the UI thread. Nothing when the
// run was stopped meanwhile.
std::optional<ListingQuery> read_listing_query(RunContext& run);

}  // namespace trialdesk
