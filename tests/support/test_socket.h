#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trialdesk::test_support {

// The few socket calls of the raw test server, over BSD sockets on Linux
// (test_socket_posix.cpp) and Winsock on Windows (test_socket_win32.cpp).

// Winsock wants WSAStartup before its first call and WSACleanup after its
// last; nothing to do on POSIX.
class SocketLibrary {
public:
    SocketLibrary();
    ~SocketLibrary();
    SocketLibrary(const SocketLibrary&) = delete;
    SocketLibrary& operator=(const SocketLibrary&) = delete;

private:
    bool started_ = false;
};

// One owner for a socket (or, on POSIX, a pipe's end): closed on destruction.
class Socket {
public:
    static constexpr std::intptr_t kNone = -1;

    Socket() = default;
    explicit Socket(std::intptr_t native) : native_(native) {}
    ~Socket();
    Socket(Socket&& other) noexcept : native_(other.native_) { other.native_ = kNone; }
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool valid() const { return native_ != kNone; }
    std::intptr_t native() const { return native_; }

private:
    std::intptr_t native_ = kNone;
};

// A socket listening on 127.0.0.1 at a port the system picks, and that
// port; an invalid socket when the system refuses.
Socket listen_on_loopback(std::uint16_t& port);
Socket accept_connection(const Socket& listener);

// Ends every wait that watches it, for good: woken once, it stays woken.
class Waker {
public:
    Waker();
    void wake();
    const Socket& watched() const { return read_end_; }

private:
    Socket read_end_;
    Socket write_end_;
};

enum class Readiness { ready, woken, timed_out, failed };
enum class Direction { receive, send };

// Waits until `socket` can be read from (or written to), the waker is woken
// or `timeout` has passed; a negative timeout waits without end.
Readiness wait_for(const Socket& socket, Direction direction, const Waker& waker,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));

// The bytes moved; 0 when the peer has closed (receive), below 0 on failure.
long receive_some(const Socket& socket, char* buffer, std::size_t size);
// The bytes sent, 0 when none could be sent just now, below 0 on failure.
// Never raises SIGPIPE.
long send_some(const Socket& socket, std::string_view bytes);
void shutdown_sending(const Socket& socket);
// Turns the close that follows into a reset (a TCP RST): a zero linger time.
void reset_on_close(const Socket& socket);

}  // namespace trialdesk::test_support
