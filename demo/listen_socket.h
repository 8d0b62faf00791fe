#pragma once

#include <boost/asio/ip/tcp.hpp>

namespace trialdesk::demo {

// Sets what a listening socket needs before it is bound, so that the
// service can listen again on its port at once after a stop, while the
// connections it closed are still winding down, but never on a port that
// another program listens on.
void prepare_listen_socket(boost::asio::ip::tcp::acceptor& acceptor);

}  // namespace trialdesk::demo
