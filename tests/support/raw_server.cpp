/*
 * Implements a loopback TCP test server that records the bytes of each request and answers with
 * canned bytes. The constructor binds the listener and starts one thread running serve(), which
 * accepts connections one at a time. Each connection is read whole, recorded, given a RawReply by
 * the handler and answered: dropped, trickled, stalled or sent plainly, then reset or closed
 * gracefully. The request list and the flags stalled_, released_, hung_up_ and stopping_ are
 * shared with the test thread under mutex_, and every change notifies changed_ so the wait methods
 * wake. The destructor sets stopping_, wakes the waker and joins.
 */
#include "support/raw_server.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace trialdesk::test_support {

namespace {

// Long enough for any healthy test on a loaded machine; reached only when
// something hangs.
constexpr auto kHangGuard = std::chrono::seconds(60);

// The Content-Length of a request's header section; 0 when it names none.
std::size_t content_length(std::string_view head) {
    // The leading CR LF matches the name only at the start of a header line, in any letter case.
    constexpr std::string_view kName = "\r\ncontent-length:";
    for (std::size_t pos = 0; pos + kName.size() <= head.size(); ++pos) {
        const bool match = std::equal(kName.begin(), kName.end(), head.begin() + static_cast<std::ptrdiff_t>(pos),
                                      [](char a, char b) {
                                          return std::tolower(static_cast<unsigned char>(a)) ==
                                                 std::tolower(static_cast<unsigned char>(b));
                                      });
        // The first match wins. stoul skips the space after the colon and stops at the CR that
        // ends the line, so ": 5\r\n..." gives 5.
        if (match) return std::stoul(std::string(head.substr(pos + kName.size())));
    }
    return 0;
}

}  // namespace

// For example ("200 OK", "", "hi") gives "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi". Header
// lines must bring their own CR LF.
std::string http_response(std::string_view status, std::string_view header_lines, std::string_view body) {
    std::string out = "HTTP/1.1 ";
    out += status;
    out += "\r\n";
    out += header_lines;
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    out += body;
    return out;
}

// The lambda keeps its own copy of the reply and ignores the index and the request.
RawServer::RawServer(RawReply reply)
    : RawServer([reply](std::size_t, const std::string&) { return reply; }) {}

// A failed bind throws before the thread starts, so no serving thread ever runs without a
// listener.
RawServer::RawServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = listen_on_loopback(port_);
    if (!listener_.valid()) throw std::runtime_error("bind");
    thread_ = std::thread([this] { serve(); });
}

// stopping_ is set under the lock and changed_ is notified to end a stall(). The waker then breaks
// every socket wait so that join() returns; without it, serve() could block on the listener
// forever.
RawServer::~RawServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    waker_.wake();
    thread_.join();
}

std::string RawServer::url(std::string_view path) const {
    return url_on("127.0.0.1", path);
}

std::string RawServer::url_on(std::string_view host, std::string_view path) const {
    return "http://" + std::string(host) + ":" + std::to_string(port_) + std::string(path);
}

std::vector<std::string> RawServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Returns false only when kHangGuard passes first.
bool RawServer::wait_for_requests(std::size_t count) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kHangGuard, [&] { return requests_.size() >= count; });
}

bool RawServer::wait_for_hang_up() const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kHangGuard, [&] { return hung_up_; });
}

bool RawServer::wait_for_stall() const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kHangGuard, [&] { return stalled_; });
}

void RawServer::release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

bool RawServer::stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

// index counts accepted connections from 0. A woken or failed wait ends the loop, and stopping is
// checked again after each connection.
void RawServer::serve() {
    for (std::size_t index = 0;; ++index) {
        if (wait_for(listener_, Direction::receive, waker_) != Readiness::ready) return;
        const Socket connection = accept_connection(listener_);
        if (!connection.valid()) return;
        handle_connection(connection, index);
        if (stopping()) return;
    }
}

// A request is recorded and announced even when cut short, so wait_for_requests sees it, but only
// a whole request gets a reply.
void RawServer::handle_connection(const Socket& connection, std::size_t index) {
    std::string request;
    const bool whole = read_request(connection, request);
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    changed_.notify_all();
    if (!whole) return;

    // The handler runs on the server thread without the lock held.
    const RawReply reply = handler_(index, request);
    if (reply.drop) return;
    const std::string_view bytes = reply.bytes;
    // trickle takes precedence over stall_at. kNoStall is never below a size, so the plain send
    // runs. With stall_at 10 and 30 bytes, 10 go out, stall() waits for release(), then 20 follow.
    if (reply.trickle.count() > 0) {
        if (!trickle(connection, bytes, reply.trickle)) return;
    } else if (reply.stall_at < bytes.size()) {
        if (!send_all(connection, bytes.substr(0, reply.stall_at)) || !stall()) return;
        if (!send_all(connection, bytes.substr(reply.stall_at))) return;
    } else if (!send_all(connection, bytes)) {
        return;
    }
    // Any failed send has already returned, so neither the reset nor the graceful close runs for
    // it.
    if (reply.reset) {
        reset_on_close(connection);
        return;
    }
    close_gracefully(connection);
}

// Reads until the header section and its Content-Length body are in; false
// when the client closes first or the server stops.
bool RawServer::read_request(const Socket& connection, std::string& request) {
    char chunk[65536];
    for (;;) {
        // The server speaks no TLS: a handshake record is taken as it comes,
        // to show that one arrived.
        if (request.starts_with('\x16')) return true;
        // With the blank line found at end = 40 and Content-Length 5, the request is whole at 44 +
        // 5 = 49 bytes.
        if (const auto end = request.find("\r\n\r\n"); end != std::string::npos) {
            const std::size_t head_size = end + 4;
            if (request.size() >= head_size + content_length(std::string_view(request).substr(0, end))) {
                return true;
            }
        }
        // A wake from the destructor or a closed connection ends the read as incomplete.
        if (wait_for(connection, Direction::receive, waker_) != Readiness::ready) return false;
        const long got = receive_some(connection, chunk, sizeof chunk);
        if (got <= 0) return false;
        request.append(chunk, static_cast<std::size_t>(got));
    }
}

bool RawServer::send_all(const Socket& connection, std::string_view bytes) {
    while (!bytes.empty()) {
        if (wait_for(connection, Direction::send, waker_) != Readiness::ready) return false;
        const long sent = send_some(connection, bytes);
        if (sent < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Sends one byte after every pause, watching the connection meanwhile: a
// client that closes it is recorded as a hang-up.
bool RawServer::trickle(const Socket& connection, std::string_view bytes, std::chrono::milliseconds pause) {
    // Returns false so that callers can end trickling with return hang_up().
    const auto hang_up = [this] {
        {
            std::lock_guard lock(mutex_);
            hung_up_ = true;
        }
        changed_.notify_all();
        return false;
    };
    char chunk[4096];
    while (!bytes.empty()) {
        // The pause is the wait's timeout. A timeout sends the next byte. Data from the client is
        // read and dropped and restarts the pause, while a close or error counts as a hang-up.
        const Readiness readiness = wait_for(connection, Direction::receive, waker_, pause);
        if (readiness == Readiness::woken || readiness == Readiness::failed) return false;
        if (readiness == Readiness::ready) {
            if (receive_some(connection, chunk, sizeof chunk) <= 0) return hang_up();
            continue;
        }
        // A failed send also counts as the client hanging up.
        if (send_some(connection, bytes.substr(0, 1)) != 1) return hang_up();
        bytes.remove_prefix(1);
    }
    return true;
}

// Neither stalled_ nor released_ is ever reset, so after one release() every later stall passes
// straight through and wait_for_stall() returns at once.
bool RawServer::stall() {
    std::unique_lock lock(mutex_);
    stalled_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_ || stopping_; });
    return !stopping_;
}

// Ends the server's side and waits for the client to close its own, so that
// nothing the client still reads is cut off by a reset.
void RawServer::close_gracefully(const Socket& connection) {
    // Draining ends when the client closes, a receive fails or the waker fires.
    shutdown_sending(connection);
    char chunk[4096];
    for (;;) {
        if (wait_for(connection, Direction::receive, waker_) != Readiness::ready) return;
        if (receive_some(connection, chunk, sizeof chunk) <= 0) return;
    }
}

}  // namespace trialdesk::test_support
