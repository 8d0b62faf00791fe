#pragma once

#include <string>
#include <utility>

namespace trialdesk::demo {

// The demo answers for every host of the service on one port and tells
// them apart by the Host header's first label:
// "list.trialdesk.localhost:47380" gives "list" and ".trialdesk.localhost:47380".
inline std::pair<std::string, std::string> split_host(const std::string& host) {
    const auto dot = host.find('.');
    if (dot == std::string::npos) return {host, ""};
    return {host.substr(0, dot), host.substr(dot)};
}

}  // namespace trialdesk::demo
