/*
 * Gives each Control its form name through one generated switch case per control.
 */
#include "service/controls.h"

namespace trialdesk {

std::string_view form_name(Control control) {
    switch (control) {
#define TRIALDESK_NAME_CASE(name) \
    case Control::name:           \
        return #name;
        TRIALDESK_CONTROLS(TRIALDESK_NAME_CASE)
#undef TRIALDESK_NAME_CASE
    }
    // A value matching no case gives an empty name.
    return {};
}

}  // namespace trialdesk
