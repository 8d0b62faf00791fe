#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include "demo/answer_threads.h"
#include "demo/http_message.h"

namespace trialdesk::demo {

// What the service does with the requests of every connection.
struct RequestHandlers {
    // On the I/O thread, once a request's head has arrived and been taken:
    // in the order requests arrive.
    std::function<void(const Request&)> arrived;
    // On a thread of the answer threads, with the whole request; may take
    // its time.
    std::function<Response(Request&)> answer;
};

// One connection: one request read within its bounds (head, body, time),
// answered with Connection: close, and the connection closed. Everything but
// the answer itself runs on the I/O thread.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, const RequestHandlers& handlers, AnswerThreads& threads,
                std::chrono::milliseconds request_time);

    void start();
    // Ends the connection at once, whatever it is waiting for.
    void close();

private:
    void on_head(boost::beast::error_code error);
    void read_body();
    void on_body(boost::beast::error_code error);
    void refuse_or_drop(boost::beast::error_code error);
    void answer();
    // Sends `bytes`, then goes on with `next`.
    void send(std::string bytes, void (HttpSession::*next)());
    void linger();
    void drain();

    boost::beast::tcp_stream stream_;
    const boost::asio::any_io_executor executor_;  // read by the answer threads
    const RequestHandlers& handlers_;
    AnswerThreads& threads_;
    const std::chrono::milliseconds request_time_;
    std::chrono::steady_clock::time_point deadline_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    Request request_;  // the answer threads use it while no I/O is under way
    std::string outgoing_;
    std::array<char, 4096> drained_{};
    std::size_t drained_bytes_ = 0;
    bool closed_ = false;
};

}  // namespace trialdesk::demo
