#include "demo/loopback_server.h"

#include <algorithm>
#include <exception>
#include <future>
#include <system_error>

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/post.hpp>

#include "demo/listen_socket.h"

namespace trialdesk::demo {

namespace {

// Connections open at once; more are closed as they come.
constexpr std::size_t kMaxConnections = 256;

}  // namespace

LoopbackServer::LoopbackServer(RequestHandlers handlers, std::chrono::milliseconds request_time)
    : handlers_(std::move(handlers)), request_time_(request_time) {}

LoopbackServer::~LoopbackServer() {
    stop();
}

bool LoopbackServer::start(int port) {
    if (port < 0 || port > 65535 || io_thread_.joinable()) return false;
    const boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::address_v4::loopback(),
                                                  static_cast<unsigned short>(port));
    boost::system::error_code error;
    acceptor_.open(endpoint.protocol(), error);
    if (!error) prepare_listen_socket(acceptor_);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(boost::asio::socket_base::max_listen_connections, error);
    if (!error) port_ = acceptor_.local_endpoint(error).port();
    if (error) {
        acceptor_.close(error);
        return false;
    }
    work_.emplace(io_.get_executor());
    accept();
    try {
        io_thread_ = std::thread([this] { run_io(); });
    } catch (const std::system_error&) {
        work_.reset();
        acceptor_.close(error);
        return false;
    }
    return true;
}

void LoopbackServer::stop() {
    if (!io_thread_.joinable()) return;
    // First every connection ends, on the I/O thread, so that no request
    // goes on to an answer after this; then the answers under way return
    // (one held in the service's hook returns when the hook does), and the
    // I/O thread finishes what they leave.
    std::promise<void> closed;
    boost::asio::post(io_, [this, &closed] {
        stopping_ = true;
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        for (const auto& weak : sessions_)
            if (const auto session = weak.lock()) session->close();
        sessions_.clear();
        closed.set_value();
    });
    closed.get_future().wait();
    answer_threads_.join();
    work_.reset();
    io_thread_.join();
}

void LoopbackServer::accept() {
    acceptor_.async_accept([this](boost::system::error_code error, boost::asio::ip::tcp::socket socket) {
        if (stopping_ || error == boost::asio::error::operation_aborted) return;
        if (!error) {
            std::erase_if(sessions_, [](const auto& weak) { return weak.expired(); });
            if (sessions_.size() < kMaxConnections) {
                auto session = std::make_shared<HttpSession>(std::move(socket), handlers_, answer_threads_,
                                                             request_time_);
                sessions_.push_back(session);
                session->start();
            }
        }
        accept();
    });
}

void LoopbackServer::run_io() {
    for (;;) {
        try {
            io_.run();
            return;
        } catch (const std::exception&) {
            // A handler ran out of memory: its connection is lost, the others go on.
        }
    }
}

}  // namespace trialdesk::demo
