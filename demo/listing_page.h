#pragma once

#include <string>

#include "demo/catalogue.h"

namespace trialdesk::demo {

// A listing page as the trial service serves it: UTF-8 HTML, one
// <dd class="item"> per trial, and the page count ("共 N 页") at the bottom
// when the listing has more than one page. `host_suffix` is what follows the
// first label of the service's host names (".trialdesk.localhost:47380").
std::string listing_page_html(const ListingKey& key, int page, const CatalogueShape& shape,
                              const std::string& host_suffix);

// The address of a trial's page, empty for a trial without one.
std::string trial_address(const Trial& trial, const std::string& host_suffix);

}  // namespace trialdesk::demo
