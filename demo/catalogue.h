#pragma once

#include <optional>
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
enum class PictureFormat { jpeg, gif, bmp };

// One trial, the same in every listing that shows it and on its own page.
// Its id tells the directory, the category and its place in the category.
struct Trial {
    int id = 0;
    TrialKind kind = TrialKind::platinum;  // which host its page is on; none: no page link
    std::string title;
    std::string copies;
    std::string applicants;  // as a listing shows it, sometimes with blanks and line breaks inside
    std::string shipping;    // "包邮" or "不包邮"
    bool free_shipping = false;

    // Numbers behind the texts; the listing's sort orders use them.
    int copies_count = 0;
    int applicant_count = 0;
    int passed_count = 0;     // applications accepted so far, never more than the copies
    int remaining_count = 0;  // copies - passed
    int price = 0;            // yuan

    // The trial's own page.
    std::string advance;    // advance payment, as the page writes it
    std::string guarantee;  // the merchant's guarantee, sometimes with a blank inside ("12 800")
    PictureFormat picture = PictureFormat::jpeg;
    bool animated = false;  // GIF pictures only
    bool closed = false;    // applications are refused
};

struct CatalogueShape {
    int items_per_page = 20;
    int pages = 0;  // when set, every listing has this many pages
};

// Pages of a listing; a listing of one page shows no page count.
int page_count(const ListingKey& key, const CatalogueShape& shape = {});
// The trials on one page (1-based), in the order the listing's sort key
// and direction give; none past the last page.
std::vector<Trial> page_trials(const ListingKey& key, int page, const CatalogueShape& shape);
// The trial with this id, whichever listing shows it.
std::optional<Trial> find_trial(int id);

}  // namespace trialdesk::demo
