#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "service/run_context.h"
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
          }),
          queue_(queue) {}

    // Waits until what was handed over before the call has been carried
    // out, also what a run handed over after it was stopped; false when that
    // takes longer than ten seconds.
    bool settle() {
        auto done = std::make_shared<std::promise<void>>();
        auto carried_out = done->get_future();
        RunContext(queue_, std::make_shared<RunStop>())
            .on_ui_thread_even_if_stopped([done](WindowOps&) { done->set_value(); });
        return carried_out.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }

private:
    std::jthread thread_;
    UiQueue& queue_;
};

}  // namespace trialdesk::testing
