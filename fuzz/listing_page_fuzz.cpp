// The listing page step on any page: the page is decoded as the program
// decodes a downloaded one, cut into items, and each item into its fields.
// Every trial address is one of the three trial-page prefixes, the item's
// id and ".html"; applicants hold no blank.
#include <cstdlib>

#include "gbk_reference.h"
#include "service/listing_collection.h"
#include "text/code_page.h"
#include "text/text_ops.h"

using namespace trialdesk;
using fuzzing::check;

namespace {

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Endpoints endpoints = Endpoints::demo(8000);
    static const GbkText prefixes[] = {ascii("http://") + endpoints.platinum_host + ascii("/"),
                                       ascii("http://") + endpoints.brand_host + ascii("/"),
                                       ascii("http://") + endpoints.detail_host + ascii("/")};
    const ByteBuffer body(data, data + size);
    const GbkText page = utf8_to_gbk(bytes_to_text(body).view());

    (void)listing_page_count(page);
    for (const ListingItem& item : listing_items(endpoints, page)) {
        if (!item.address.empty()) {
            bool known = false;
            for (const GbkText& prefix : prefixes) known |= item.address == prefix + item.trial_id + ascii(".html");
            check(known);
        } else {
            check(item.trial_id.empty());
        }
        // Line breaks go in one pass, left to right: "\r\r\n\n" leaves the
        // "\r\n" that its removal makes, so only blanks are sure to be gone.
        check(remove_spaces(item.applicants) == item.applicants);
    }
    return 0;
}
