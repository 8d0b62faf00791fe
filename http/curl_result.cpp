#include "http/curl_result.h"

namespace trialdesk {

bool setup_succeeded(CURLcode code) {
    return code == CURLE_OK;
}

bool setup_succeeded(CURLUcode code) {
    return code == CURLUE_OK;
}

ExchangeOutcome exchange_outcome(CURLcode code) {
    // Every other code, CURLE_PARTIAL_FILE and CURLE_OPERATION_TIMEDOUT
    // among them, ends the exchange before a whole response was read.
    return code == CURLE_OK ? ExchangeOutcome::answered : ExchangeOutcome::broken;
}

}  // namespace trialdesk
