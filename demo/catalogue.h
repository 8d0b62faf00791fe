#pragma once

#include <string>
#include <vector>

namespace trialdesk::demo {

// The demo service's trials: a deterministic catalogue, so that tests know
// what every listing holds. All texts are UTF-8, as on the wire.

// The query keys of a listing request, as the client sends them.
struct ListingKey {
    std::string type;
    std::string posfree;
    std::string try_order;
    std::string cate;
    std::string sort;
};

enum class TrialKind { platinum, brand, detail, none };

struct Trial {
    int id = 0;
    TrialKind kind = TrialKind::platinum;  // which host its page is on; none: no page link
    std::string title;
    std::string copies;
    std::string applicants;  // as shown, sometimes with blanks and line breaks inside
    std::string shipping;
};

struct CatalogueShape {
    int items_per_page = 20;
    int pages = 0;  // when set, every listing has this many pages
};

// Pages of a listing; a listing of one page shows no page count.
int page_count(const ListingKey& key, const CatalogueShape& shape = {});
// The trials on one page (1-based); none past the last page.
std::vector<Trial> page_trials(const ListingKey& key, int page, const CatalogueShape& shape);

}  // namespace trialdesk::demo
