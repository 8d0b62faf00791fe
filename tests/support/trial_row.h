#pragma once

#include <string>

#include "demo/catalogue.h"
#include "demo/listing_page.h"
#include "service/window_ops.h"
#include "text/code_page.h"

namespace trialdesk::testing {

// The cells of row `number` (counted from 1) for a catalogue trial, as a
// collection writes them; its address the trial's page on the demo's
// hosts ending in `host_suffix`, unless one is given.
inline TextList trial_row_cells(int number, int id, const std::string& host_suffix, std::string address = {}) {
    const demo::Trial trial = *demo::find_trial(id);
    if (address.empty()) address = demo::trial_address(trial, host_suffix);
    return {ascii(std::to_string(number)),          utf8_to_gbk(trial.title), ascii(trial.copies),
            ascii(std::to_string(trial.applicant_count)), utf8_to_gbk(trial.shipping), ascii(std::to_string(trial.id)),
            ascii(address)};
}

}  // namespace trialdesk::testing
