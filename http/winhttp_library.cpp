#include "http/http_library.h"

namespace trialdesk {

// WinHTTP keeps no global state that a program must set up: every request
// opens its own session.
HttpLibrary::HttpLibrary() : ready_(true) {}

HttpLibrary::~HttpLibrary() = default;

}  // namespace trialdesk
