// The demo trial service on its own, for trying the program out:
//   trialdesk-demo [port]
// It serves until it gets SIGINT (Ctrl+C) or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include "demo/demo_service.h"

int main(int argc, char** argv) {
    const int port = argc > 1 ? std::atoi(argv[1]) : 0;
    boost::asio::io_context signal_io;
    boost::asio::signal_set signals(signal_io, SIGINT, SIGTERM);  // before any thread starts
    signals.async_wait([](const boost::system::error_code&, int) {});

    trialdesk::demo::DemoService service;
    if (!service.start(port)) {
        std::fprintf(stderr, "trialdesk-demo: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("trialdesk-demo: serving on 127.0.0.1:%d\n", service.port());
    std::fflush(stdout);
    signal_io.run();  // until the signal
    service.stop();
    return 0;
}
