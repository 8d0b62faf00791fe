#include "support/test_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace trialdesk::test_support {

namespace {

// Narrows the stored intptr_t back to an int descriptor; kNone becomes -1.
int fd_of(const Socket& socket) {
    return static_cast<int>(socket.native());
}

}  // namespace

// POSIX sockets need no library start-up or clean-up.
SocketLibrary::SocketLibrary() = default;
SocketLibrary::~SocketLibrary() = default;

Socket::~Socket() {
    if (valid()) close(fd_of(*this));
}

// Self-move is skipped so the descriptor is not closed before being taken. Otherwise the old
// descriptor is closed first, and other keeps kNone so its destructor closes nothing.
Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        if (valid()) close(fd_of(*this));
        native_ = other.native_;
        other.native_ = kNone;
    }
    return *this;
}

Socket listen_on_loopback(std::uint16_t& port) {
    // socket() returns -1 on failure, which equals kNone, so the wrapper is already invalid.
    Socket listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener.valid()) return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // the system picks a free port
    // In-out for getsockname: the buffer size going in, the address size coming out.
    socklen_t length = sizeof address;
    if (bind(fd_of(listener), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_of(listener), 16) != 0 ||
        getsockname(fd_of(listener), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Whichever step fails, listener's destructor closes the descriptor.
        return {};
    }
    // getsockname has filled in the port bind chose, in network byte order.
    port = ntohs(address.sin_port);
    return listener;
}

Socket accept_connection(const Socket& listener) {
    // A -1 from a failed accept4 becomes an invalid Socket.
    return Socket(accept4(fd_of(listener), nullptr, nullptr, SOCK_CLOEXEC));
}

Waker::Waker() {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    read_end_ = Socket(ends[0]);
    write_end_ = Socket(ends[1]);
}

void Waker::wake() {
    const char wake = 'x';
    // The count is ignored: if the pipe were ever full, bytes already waiting keep the read end
    // readable.
    [[maybe_unused]] const auto written = write(fd_of(write_end_), &wake, 1);
}

Readiness wait_for(const Socket& socket, Direction direction, const Waker& waker,
                   std::chrono::milliseconds timeout) {
    // A negative timeout becomes poll's -1 (no end); 250 ms goes in as 250.
    const short events = direction == Direction::receive ? POLLIN : POLLOUT;
    pollfd fds[2] = {{fd_of(socket), events, 0}, {fd_of(waker.watched()), POLLIN, 0}};
    const int ready = poll(fds, 2, timeout.count() < 0 ? -1 : static_cast<int>(timeout.count()));
    if (ready < 0) return Readiness::failed;
    // The waker is checked first, so when both are ready the wait reports woken.
    if (fds[1].revents != 0) return Readiness::woken;
    return ready == 0 ? Readiness::timed_out : Readiness::ready;
}

long receive_some(const Socket& socket, char* buffer, std::size_t size) {
    // recv gives 0 on the peer's orderly close and -1 on failure.
    return recv(fd_of(socket), buffer, size, 0);
}

long send_some(const Socket& socket, std::string_view bytes) {
    // With MSG_NOSIGNAL, sending to a closed peer returns -1 instead of raising SIGPIPE, which
    // would end the test process.
    return send(fd_of(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void shutdown_sending(const Socket& socket) {
    shutdown(fd_of(socket), SHUT_WR);
}

void reset_on_close(const Socket& socket) {
    // l_onoff 1 and l_linger 0: close drops unsent data and resets. The result is ignored.
    const linger abort_on_close{1, 0};
    setsockopt(fd_of(socket), SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
}

}  // namespace trialdesk::test_support
