/*
 * Gives libcurl's answers: an empty header is its name and a bare colon; both checks always hold.
 */
#include "support/wire_platform.h"

namespace trialdesk::test_support {

std::string empty_header_line(std::string_view name) {
    return std::string(name) + ":";
}

bool high_bytes_reach_the_server() {
    return true;
}

bool interim_answers_are_passed_over() {
    return true;
}

}  // namespace trialdesk::test_support
