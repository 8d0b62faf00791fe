#include "support/test_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <stdexcept>

namespace trialdesk::test_support {

namespace {

SOCKET handle_of(const Socket& socket) {
    return static_cast<SOCKET>(socket.native());
}

Socket own(SOCKET handle) {
    return handle == INVALID_SOCKET ? Socket() : Socket(static_cast<std::intptr_t>(handle));
}

int int_size(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, 1 << 30));
}

}  // namespace

SocketLibrary::SocketLibrary() {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup");
    started_ = true;
}

SocketLibrary::~SocketLibrary() {
    if (started_) WSACleanup();
}

Socket::~Socket() {
    if (valid()) closesocket(handle_of(*this));
}

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        if (valid()) closesocket(handle_of(*this));
        native_ = other.native_;
        other.native_ = kNone;
    }
    return *this;
}

Socket listen_on_loopback(std::uint16_t& port) {
    // Not inherited by programs the test starts (WSA_FLAG_NO_HANDLE_INHERIT).
    Socket listener = own(WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT));
    if (!listener.valid()) return {};
    // Another socket may not take the same port while this one listens.
    const BOOL exclusive = TRUE;
    setsockopt(handle_of(listener), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
               sizeof exclusive);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // the system picks a free port
    int length = sizeof address;
    if (bind(handle_of(listener), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(handle_of(listener), 16) != 0 ||
        getsockname(handle_of(listener), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return {};
    }
    port = ntohs(address.sin_port);
    return listener;
}

// Connections do not block: Winsock's send on a blocking socket waits
// until every byte is queued, so a client that stops reading would hold
// the server's thread there for good, out of reach of the wake-up. Each
// send and receive follows a wait that says it can go ahead.
Socket accept_connection(const Socket& listener) {
    Socket connection = own(accept(handle_of(listener), nullptr, nullptr));
    u_long non_blocking = 1;
    if (connection.valid() && ioctlsocket(handle_of(connection), FIONBIO, &non_blocking) != 0) return {};
    return connection;
}

// Winsock has no pipe that WSAPoll could watch: a connected pair of
// loopback sockets stands in for one.
Waker::Waker() {
    std::uint16_t port = 0;
    const Socket listener = listen_on_loopback(port);
    if (!listener.valid()) throw std::runtime_error("waker");
    write_end_ = own(WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (!write_end_.valid() ||
        connect(handle_of(write_end_), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("waker");
    }
    read_end_ = accept_connection(listener);
    if (!read_end_.valid()) throw std::runtime_error("waker");
}

void Waker::wake() {
    const char wake = 'x';
    send(handle_of(write_end_), &wake, 1, 0);
}

Readiness wait_for(const Socket& socket, Direction direction, const Waker& waker,
                   std::chrono::milliseconds timeout) {
    const SHORT events = direction == Direction::receive ? POLLRDNORM : POLLWRNORM;
    WSAPOLLFD fds[2] = {{handle_of(socket), events, 0}, {handle_of(waker.watched()), POLLRDNORM, 0}};
    const int ready = WSAPoll(fds, 2, timeout.count() < 0 ? -1 : static_cast<INT>(timeout.count()));
    if (ready == SOCKET_ERROR) return Readiness::failed;
    if (fds[1].revents != 0) return Readiness::woken;
    return ready == 0 ? Readiness::timed_out : Readiness::ready;
}

long receive_some(const Socket& socket, char* buffer, std::size_t size) {
    return recv(handle_of(socket), buffer, int_size(size), 0);
}

long send_some(const Socket& socket, std::string_view bytes) {
    const int sent = send(handle_of(socket), bytes.data(), int_size(bytes.size()), 0);
    if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) return 0;
    return sent;
}

void shutdown_sending(const Socket& socket) {
    shutdown(handle_of(socket), SD_SEND);
}

void reset_on_close(const Socket& socket) {
    const linger abort_on_close{1, 0};
    setsockopt(handle_of(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort_on_close),
               sizeof abort_on_close);
}

}  // namespace trialdesk::test_support
