#include "demo/listen_socket.h"

namespace trialdesk::demo {

// SO_REUSEADDR: without it, the connections in TIME_WAIT that the service
// closed keep the port from being bound again for a minute. It never lets two
// sockets listen on one port here.
void prepare_listen_socket(boost::asio::ip::tcp::acceptor& acceptor) {
    boost::system::error_code ignored;
    acceptor.set_option(boost::asio::socket_base::reuse_address(true), ignored);
}

}  // namespace trialdesk::demo
