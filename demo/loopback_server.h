#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "demo/answer_threads.h"
#include "demo/http_session.h"

namespace trialdesk::demo {

// An HTTP server on 127.0.0.1: one I/O thread for every connection's reads
// and writes, and the answer threads for the answers, so that connections
// are served side by side.
class LoopbackServer {
public:
    LoopbackServer(RequestHandlers handlers, std::chrono::milliseconds request_time);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Listens on 127.0.0.1:`port` (0: a port the system picks). False when
    // that port cannot be had.
    bool start(int port);
    int port() const { return port_; }
    // Stops listening and ends every connection at once; returns when every
    // answer under way has returned.
    void stop();

private:
    void accept();
    void run_io();

    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_{io_};
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
    const RequestHandlers handlers_;
    const std::chrono::milliseconds request_time_;
    AnswerThreads answer_threads_;
    std::vector<std::weak_ptr<HttpSession>> sessions_;  // on the I/O thread only
    bool stopping_ = false;                              // on the I/O thread only
    int port_ = 0;
    std::thread io_thread_;
};

}  // namespace trialdesk::demo
