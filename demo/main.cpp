// The demo trial service on its own, for trying the program out:
//   trialdesk-demo [port]
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "demo/demo_service.h"

int main(int argc, char** argv) {
    const int port = argc > 1 ? std::atoi(argv[1]) : 0;
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the server's threads inherit this

    trialdesk::demo::DemoService service;
    if (!service.start(port)) {
        std::fprintf(stderr, "trialdesk-demo: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("trialdesk-demo: serving on 127.0.0.1:%d\n", service.port());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    service.stop();
    return 0;
}
