// What the demo service takes from one connection, and how it ends them.
#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include "demo/demo_service.h"
#include "support/request_gate.h"

namespace trialdesk::demo {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using namespace std::chrono_literals;

// Long enough for any healthy test on a loaded machine; reached only when
// the service never ends the connection.
constexpr auto kHangGuard = 20s;

// A raw connection to the service: the bytes go out as they stand, and what
// comes back is read until the service ends the connection.
class RawConnection {
public:
    explicit RawConnection(int port) : socket_(io_) {
        socket_.connect({asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)});
    }

    void send_now(const std::string& bytes) { asio::write(socket_, asio::buffer(bytes)); }

    // Sends `bytes` while the answer is read (a refused body may never be
    // read whole); see answer().
    std::pair<std::string, bool> exchange(std::string bytes) {
        outgoing_ = std::move(bytes);
        asio::async_write(socket_, asio::buffer(outgoing_), [](boost::system::error_code, std::size_t) {});
        return answer();
    }

    // What came back, and whether the service ended the connection before
    // the guard. The connection is closed afterwards.
    std::pair<std::string, bool> answer() {
        std::string answer;
        bool ended = false;
        read_to_end(answer, ended);
        io_.run_for(kHangGuard);
        boost::system::error_code ignored;
        socket_.close(ignored);  // a read still waiting ends now
        io_.restart();
        io_.run();
        return {answer, ended};
    }

private:
    void read_to_end(std::string& answer, bool& ended) {
        socket_.async_read_some(asio::buffer(chunk_), [this, &answer, &ended](boost::system::error_code error,
                                                                             std::size_t size) {
            answer.append(chunk_.data(), size);
            if (!error) return read_to_end(answer, ended);
            ended = error != asio::error::operation_aborted;
        });
    }

    asio::io_context io_;
    tcp::socket socket_;
    std::string outgoing_;
    std::array<char, 16384> chunk_{};
};

std::string head(const std::string& request_line, int port, const std::string& more_lines = "") {
    return request_line + "\r\nHost: login.trialdesk.localhost:" + std::to_string(port) + "\r\n" + more_lines +
           "\r\n";
}

std::string refusal(const std::string& status) {
    return "HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
}

TEST(DemoConnections, OversizedRequestsAreRefusedAndTheConnectionEnds) {
    DemoService demo;
    ASSERT_TRUE(demo.start(0));
    const int port = demo.port();
    std::string padding;  // 80 lines of 1 KB: each line short, the head over 64 KB
    for (int i = 0; i < 80; ++i) padding += "X-Pad-" + std::to_string(i) + ": " + std::string(1000, 'p') + "\r\n";
    const std::string body(1024 * 1024 + 1024, 'b');
    std::string chunks;
    for (int i = 0; i < 17; ++i) chunks += "10000\r\n" + std::string(0x10000, 'c') + "\r\n";
    chunks += "0\r\n\r\n";

    const struct {
        const char* intent;
        std::string request;
        std::string answer;
    } cases[] = {
        {"a head over 64 KB", head("GET /list-1.html HTTP/1.1", port, padding),
         refusal("431 Request Header Fields Too Large")},
        {"a body over 1 MB",
         head("POST /check/ HTTP/1.1", port, "Content-Length: " + std::to_string(body.size()) + "\r\n") + body,
         refusal("413 Payload Too Large")},
        {"a body over 1 MB announced, never sent", head("POST /check/ HTTP/1.1", port, "Content-Length: 5000000\r\n"),
         refusal("413 Payload Too Large")},
        {"chunks over 1 MB", head("POST /check/ HTTP/1.1", port, "Transfer-Encoding: chunked\r\n") + chunks,
         refusal("413 Payload Too Large")},
        {"a body of 1 MB is taken", head("POST /check/ HTTP/1.1", port, "Content-Length: 1048576\r\n") +
                                        std::string(1024 * 1024, 'b'),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        RawConnection connection(port);
        const auto [answer, closed] = connection.exchange(c.request);
        EXPECT_TRUE(closed);
        if (c.answer.empty()) {
            EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
        } else {
            EXPECT_EQ(answer, c.answer);
        }
    }
}

TEST(DemoConnections, RequestNotSentWholeInTimeIsDroppedWhileOthersAreServed) {
    DemoService demo({.request_time = 500ms});
    ASSERT_TRUE(demo.start(0));
    const int port = demo.port();
    const std::string whole = head("GET /data/1000001/ HTTP/1.1", port);
    RawConnection head_cut(port);
    head_cut.send_now(whole.substr(0, whole.size() - 2));  // all but the blank line that ends the head
    RawConnection body_cut(port);
    body_cut.send_now(head("POST /check/ HTTP/1.1", port, "Content-Length: 20\r\n") + "username=");

    RawConnection other(port);
    const auto [answer, ended] = other.exchange(whole);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;

    for (RawConnection* connection : {&head_cut, &body_cut}) {
        const auto [nothing, dropped] = connection->answer();
        EXPECT_TRUE(dropped);
        EXPECT_EQ(nothing, "");
    }
}

TEST(DemoConnections, AnAnswerHeldInTheHookHoldsUpNoOther) {
    testing::RequestGate gate;
    DemoService demo({.before_answer = [&](const std::string&, const std::string& target) { gate.pass(target); }});
    ASSERT_TRUE(demo.start(0));
    const int port = demo.port();
    gate.hold("/check/");
    RawConnection held(port);
    held.send_now(head("POST /check/ HTTP/1.1", port, "Content-Length: 0\r\n"));
    gate.wait_until_held("/check/");

    RawConnection other(port);
    const auto [answer, ended] = other.exchange(head("GET /data/1000001/ HTTP/1.1", port));
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
    gate.release_all();
    EXPECT_TRUE(held.answer().first.starts_with("HTTP/1.1 200 OK\r\n"));
}

TEST(DemoConnections, StopEndsEveryConnectionAtOnceAndWaitsForAHeldAnswer) {
    testing::RequestGate gate;
    // Connections that would stay for longer than the test waits.
    DemoService demo({.before_answer = [&](const std::string&, const std::string& target) { gate.pass(target); },
                      .request_time = 2 * kHangGuard});
    ASSERT_TRUE(demo.start(0));
    const int port = demo.port();
    gate.hold("/check/");
    RawConnection held(port);
    held.send_now(head("POST /check/ HTTP/1.1", port, "Content-Length: 0\r\n"));
    gate.wait_until_held("/check/");
    RawConnection idle(port);
    RawConnection half(port);
    half.send_now("GET /list-1.html HT");

    std::atomic<bool> stopped = false;
    std::thread stopping([&] {
        demo.stop();
        stopped = true;
    });
    for (RawConnection* connection : {&held, &idle, &half}) {
        const auto [answer, closed] = connection->answer();
        EXPECT_TRUE(closed);
        EXPECT_EQ(answer, "");
    }
    EXPECT_FALSE(stopped);  // the answer held in before_answer has not returned
    gate.release_all();
    stopping.join();
    EXPECT_THROW(RawConnection{port}, boost::system::system_error);  // nothing listens any more
}

}  // namespace
}  // namespace trialdesk::demo
