#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/test_socket.h"

namespace trialdesk::test_support {

// What the server does with a connection once its request has arrived whole.
struct RawReply {
    static constexpr std::size_t kNoStall = static_cast<std::size_t>(-1);

    std::string bytes;                // sent exactly as they stand, then the server closes
    bool drop = false;                // close at once, sending nothing
    std::size_t stall_at = kNoStall;  // send this many bytes, wait for release(), send the rest
    // When set, the bytes go out one at a time, this long apart, as from a
    // server that never stalls long enough to look dead.
    std::chrono::milliseconds trickle{0};
    // After the bytes, the connection is reset (a TCP RST) instead of closed.
    bool reset = false;
};

// A canned HTTP/1.1 answer: the status line, the header lines (each given
// with its CR LF), a Content-Length for the body, and the body.
std::string http_response(std::string_view status, std::string_view header_lines, std::string_view body);

// A TCP server on 127.0.0.1, on a port the system picks, that records the
// exact bytes of every request and answers with canned bytes. It reads a
// request up to the end of its header section and the Content-Length bytes
// behind it, and takes one request per connection, one connection at a
// time. A TLS handshake counts as a request as soon as its first bytes are
// in (the server speaks no TLS). Parsed-header servers lose the order and spelling of the lines;
// this one keeps every byte.
class RawServer {
public:
    // Gives the reply for the `index`-th connection (from 0) and its request.
    using Handler = std::function<RawReply(std::size_t index, const std::string& request)>;

    explicit RawServer(Handler handler);
    explicit RawServer(RawReply reply);  // the same reply for every connection
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:" + port + path
    std::string url(std::string_view path = "/") const;
    // "http://" + host + ":" + port + path; names ending in ".localhost" reach this server
    std::string url_on(std::string_view host, std::string_view path = "/") const;

    // Every request so far, as its bytes arrived (also one cut short).
    std::vector<std::string> requests() const;
    // Waits until `count` requests have been recorded. False only when that
    // never happens: a guard against hanging, not a clock for the test.
    bool wait_for_requests(std::size_t count) const;
    // Waits until a reply has stalled at its stall_at; release() lets it go on.
    bool wait_for_stall() const;
    void release();
    // Waits until a client has closed its connection while a trickled reply
    // was still going out.
    bool wait_for_hang_up() const;

private:
    void serve();
    void handle_connection(const Socket& connection, std::size_t index);
    bool read_request(const Socket& connection, std::string& request);
    bool send_all(const Socket& connection, std::string_view bytes);
    bool trickle(const Socket& connection, std::string_view bytes, std::chrono::milliseconds pause);
    bool stall();
    void close_gracefully(const Socket& connection);
    bool stopping() const;

    Handler handler_;
    SocketLibrary library_;
    Socket listener_;
    Waker waker_;  // woken once to end every wait of the server thread
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> requests_;
    bool stalled_ = false;
    bool released_ = false;
    bool hung_up_ = false;
    bool stopping_ = false;

    std::thread thread_;
};

}  // namespace trialdesk::test_support
