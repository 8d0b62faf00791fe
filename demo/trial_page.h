#pragma once

#include <string>

#include "demo/catalogue.h"

namespace trialdesk::demo {

// A trial's own page as the trial service serves it: UTF-8 HTML with the
// copies, the advance payment, the merchant's guarantee, the shipping, the
// picture address and the cache key of the visitor's session. Trials of the
// detail host use the detail layout, the others the standard one.
// `host_suffix` follows the first label of the service's host names.
std::string trial_page_html(const Trial& trial, const std::string& cache_key, const std::string& host_suffix);

// The statistics answer for a trial: applied, passed and remaining, as
// JSON strings.
std::string statistics_json(const Trial& trial);

// The address of a trial's picture, on the host of its page.
std::string picture_address(const Trial& trial, const std::string& host_suffix);

// The first label of the host a trial's page is on ("vip", "brand",
// "detail"); empty for a trial without a page.
const char* trial_host_label(TrialKind kind);

}  // namespace trialdesk::demo
