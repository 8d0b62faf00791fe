#include "demo/listen_socket.h"

namespace trialdesk::demo {

// Nothing: Windows binds a port again while its closed connections wait in
// TIME_WAIT, and SO_REUSEADDR there would let a second socket take a port
// that another one listens on.
void prepare_listen_socket(boost::asio::ip::tcp::acceptor&) {}

}  // namespace trialdesk::demo
