/*
 * Serves one connection through a chain of asynchronous steps: start reads the head, on_head turns
 * it into a Request and may send 100 Continue, read_body and on_body take the body and its form
 * fields, and answer runs the handler on the answer threads. Every step after the head, answer or
 * refusal alike, goes through send, which writes the bytes and then calls the step it was given.
 * After any answer, linger and drain discard what the client still sends until it stops or a limit
 * is reached. Each completion handler holds shared_from_this, so the session lives while an
 * operation is pending. The handlers check closed_, so close stops the chain from any point.
 */
#include "demo/http_session.h"

#include <exception>
#include <utility>

#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>

#include "demo/request_head.h"

namespace trialdesk::demo {

namespace http = boost::beast::http;
using boost::beast::error_code;

namespace {

// What one connection may send: its head, with the request line, and its
// body. Time is bounded by the service's request time.
constexpr std::uint32_t kHeadLimit = 64 * 1024;
constexpr std::uint64_t kBodyLimit = 1024 * 1024;
// The time an answer may take to go out.
constexpr auto kAnswerTime = std::chrono::seconds(10);
// After the answer, what the client still sends (a refused body) is read and
// dropped, for at most this long and this much, so that closing does not
// reset the connection before the client has read the answer.
constexpr auto kLingerTime = std::chrono::seconds(1);
// That is 4 MiB, four times the largest body taken.
constexpr std::size_t kLingerLimit = 4 * kBodyLimit;

std::string text_of(boost::beast::string_view view) {
    return std::string(view.data(), view.size());
}

}  // namespace

HttpSession::HttpSession(boost::asio::ip::tcp::socket socket, const RequestHandlers& handlers, AnswerThreads& threads,
                         std::chrono::milliseconds request_time)
    : stream_(std::move(socket)),
      executor_(stream_.get_executor()),
      handlers_(handlers),
      threads_(threads),
      request_time_(request_time) {}

void HttpSession::start() {
    // Computed once, so head and body share one budget: with 5000 ms, a head that takes 3 s leaves
    // 2 s for the body.
    deadline_ = std::chrono::steady_clock::now() + request_time_;
    parser_.emplace();
    parser_->header_limit(kHeadLimit);
    parser_->body_limit(kBodyLimit);
    stream_.expires_at(deadline_);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](error_code error, std::size_t) { self->on_head(error); });
}

void HttpSession::close() {
    closed_ = true;
    stream_.close();
}

void HttpSession::on_head(error_code error) {
    // A handler can still run after close, with an error or even with success, so it must not go
    // on.
    if (closed_) return;
    if (error) return refuse_or_drop(error);
    const auto& message = parser_->get();
    // Beast gives HTTP/1.1 as 11, the form read_request_head accepts.
    RequestHead head{text_of(message.method_string()), text_of(message.target()),
                     static_cast<int>(message.version()), {}};
    for (const auto& field : message) head.lines.emplace_back(text_of(field.name_string()), text_of(field.value()));
    if (const int refusal = read_request_head(head, request_))
        return send(status_answer_bytes(refusal), &HttpSession::linger);

    // Called before the body is read, so requests reach the service in arrival order however long
    // their bodies take.
    handlers_.arrived(request_);
    // Only a client waiting for the interim answer gets one, and only if the body is not already
    // complete; read_body then puts the request deadline back in place of send's answer time.
    if (request_.header_value("Expect") == "100-continue" && !parser_->is_done())
        return send("HTTP/1.1 100 Continue\r\n\r\n", &HttpSession::read_body);
    read_body();
}

void HttpSession::read_body() {
    // With no body, such as a GET or Content-Length 0, the parser is done once the head is read.
    if (parser_->is_done()) return on_body({});
    stream_.expires_at(deadline_);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](error_code error, std::size_t) { self->on_body(error); });
}

void HttpSession::on_body(error_code error) {
    if (closed_) return;
    if (error) return refuse_or_drop(error);
    request_.body = std::move(parser_->get().body());
    if (const int refusal = read_form_body(request_))
        return send(status_answer_bytes(refusal), &HttpSession::linger);
    answer();
}

// A request the parser refuses gets its status; a client that went away or
// ran out of time gets nothing.
void HttpSession::refuse_or_drop(error_code error) {
    // Both refusals linger, so the client can read the status before the connection closes.
    if (error == http::error::body_limit) return send(status_answer_bytes(413), &HttpSession::linger);
    if (error == http::error::header_limit) return send(status_answer_bytes(431), &HttpSession::linger);
    // Comparing categories matches any Beast HTTP parse error; end_of_stream and partial_message
    // mean the client went away mid-request, so it gets nothing.
    const bool parse_error = error.category() == make_error_code(http::error::bad_target).category();
    if (parse_error && error != http::error::end_of_stream && error != http::error::partial_message)
        return send(status_answer_bytes(400), &HttpSession::linger);
    close();
}

void HttpSession::answer() {
    // The handler may take its time, so the request deadline must not cut the connection
    // meanwhile; send sets the answer time afterwards.
    stream_.expires_never();
    threads_.run([self = shared_from_this()] {
        std::string bytes;
        try {
            bytes = answer_bytes(self->handlers_.answer(self->request_), self->request_.method == "HEAD");
        } catch (const std::exception&) {
            // Any exception from the handler becomes a 500 answer instead of leaving the
            // connection unanswered.
            bytes = status_answer_bytes(500);
        }
        // Back onto the I/O executor, since the stream and the session's state are touched only
        // there.
        boost::asio::post(self->executor_, [self, bytes = std::move(bytes)]() mutable {
            self->send(std::move(bytes), &HttpSession::linger);
        });
    });
}

void HttpSession::send(std::string bytes, void (HttpSession::*next)()) {
    if (closed_) return;
    // Kept in a member because the write's buffer refers to these bytes until it completes.
    outgoing_ = std::move(bytes);
    stream_.expires_after(kAnswerTime);
    boost::asio::async_write(stream_, boost::asio::buffer(outgoing_),
                             [self = shared_from_this(), next](error_code error, std::size_t) {
                                 if (self->closed_) return;
                                 // A failed or timed-out write ends the connection without running
                                 // the next step.
                                 if (error) return self->close();
                                 ((*self).*next)();
                             });
}

void HttpSession::linger() {
    error_code ignored;
    // Sends FIN so the client sees the answer end; errors are ignored because the peer may already
    // have reset.
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingerTime);
    drain();
}

void HttpSession::drain() {
    stream_.async_read_some(boost::asio::buffer(drained_),
                            [self = shared_from_this()](error_code error, std::size_t size) {
                                // Counted across reads; reading stops at the client's end of
                                // stream, at the linger timeout, or past kLingerLimit.
                                self->drained_bytes_ += size;
                                if (error || self->closed_ || self->drained_bytes_ > kLingerLimit)
                                    return self->close();
                                self->drain();
                            });
}

}  // namespace trialdesk::demo
