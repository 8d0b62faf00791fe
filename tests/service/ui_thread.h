#pragma once

#include <chrono>
#include <thread>

#include "service/ui_queue.h"

namespace trialdesk::testing {

// A thread that plays the UI thread: it carries out the operations that
// workers hand over, against the given window, until destroyed.
class UiThread {
public:
    UiThread(UiQueue& queue, WindowOps& window)
        : thread_([&queue, &window](std::stop_token stop) {
              while (!stop.stop_requested())
                  if (queue.wait_for_work(std::chrono::milliseconds(5))) queue.drain(window);
          }) {}

private:
    std::jthread thread_;
};

}  // namespace trialdesk::testing
