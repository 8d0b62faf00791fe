#include "service/run_stop.h"

namespace trialdesk {

void RunStop::request() {
    // Set under the lock: a wait reads the flag under it, so it either sees
    // the stop or is already asleep when the wake-up comes.
    change([this] { requested_ = true; });
}

}  // namespace trialdesk
