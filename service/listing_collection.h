#pragma once

#include <cstdint>
#include <optional>

#include "service/apply_record.h"
#include "service/endpoints.h"
#include "service/listing_query.h"
#include "service/run_context.h"

namespace trialdesk {

// The listing URL of page `page`: every query key present, in fixed order,
// values unencoded.
GbkText listing_url(const Endpoints& endpoints, const ListingQuery& query, std::int32_t page);

// One trial cut out of a listing item.
struct ListingItem {
    GbkText title;       // character references decoded: shown, never sent
    GbkText copies;
    GbkText applicants;  // line breaks and blanks removed
    GbkText shipping;
    GbkText trial_id;
    GbkText address;     // empty with the id when the item names no trial page
};

// The page count a listing page shows ("共 N 页"); 0 when it shows none.
std::int32_t listing_page_count(const GbkText& page_text);

// The items of one listing page (GBK text), in page order.
std::vector<ListingItem> listing_items(const Endpoints& endpoints, const GbkText& page_text);

// What a collection that ended by itself did.
struct CollectSummary {
    int rows = 0;          // rows it added to the list
    bool failed = false;   // no request of it brought an answer
    GbkText reason;        // why, when it failed
};

// Collects every page of the listing into the list view, applying the
// filters as they stand at each item and the page limit as it stands after
// each page. A row whose trial the signed-in account applied for with
// success before, as `record` (when given) shows, reads "已申请" in column 7.
// The status bar's progress bar shows the pages done of the page count. At
// the end the bar goes and the status says the collection finished, or,
// when no request of it brought an answer, that it failed and why. Returns
// early, touching the window no more, when the run is asked to stop; gives
// what it did only when it ended by itself.
std::optional<CollectSummary> collect_listings(RunContext& run, const Endpoints& endpoints, const ListingQuery& query,
                                               const ApplyRecord* record = nullptr);

// The body of a collect run: the query as the controls stand, then the
// collection.
std::optional<CollectSummary> run_collection(RunContext& run, const Endpoints& endpoints,
                                             const ApplyRecord* record = nullptr);

}  // namespace trialdesk
