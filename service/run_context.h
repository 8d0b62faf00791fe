#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "service/run_stop.h"
#include "service/ui_queue.h"

namespace trialdesk {

// What a window operation without a result gives when it was carried out.
struct Done {};

enum class WaitResult { elapsed, stopped };

// The worker services of one run: its stop request, the hand-off of window
// operations to the UI thread, and an interruptible pause.
class RunContext {
public:
    RunContext(UiQueue& queue, std::shared_ptr<RunStop> stop) : queue_(queue), stop_(std::move(stop)) {}

    // A check point: whether this run has been asked to stop.
    bool stop_requested() const { return stop_->requested(); }

    // Hands `operation` (callable with WindowOps&) to the UI thread and waits
    // for it. Gives its result (Done for one without), or nothing when the
    // run was stopped before the UI thread got to it or while waiting; the
    // UI thread then drops the operation unrun.
    template <class Operation>
    auto on_ui_thread(Operation operation);

    // Hands `operation` (callable with WindowOps&) to the UI thread without
    // waiting for it, to be carried out even when this run is stopped
    // meanwhile; only a closed queue (the window is gone) drops it. For what
    // a stopped run must still show: an answer the service gave. Queued
    // before the run ends, it comes before anything the next run of this
    // kind hands over.
    template <class Operation>
    void on_ui_thread_even_if_stopped(Operation operation);

    // Waits `ms` milliseconds (not at all for 0 or less); gives stopped at
    // once when the stop request is set meanwhile.
    WaitResult wait_unless_stopped(std::int32_t ms) const;
    // The same wait, which also calls `each_second` with the milliseconds
    // left whenever a whole number of seconds is left (not at its start);
    // when that gives false, the wait ends as stopped. The wait ends when it
    // is due, however long `each_second` took.
    WaitResult wait_unless_stopped(std::int32_t ms, const std::function<bool(std::int32_t left)>& each_second) const;

    // For tests: `observer` hears of every wait that the run asks for, with
    // its milliseconds, on the run's thread, before the wait begins.
    void observe_waits(std::function<void(std::int32_t ms)> observer) { wait_observer_ = std::move(observer); }

private:
    UiQueue& queue_;
    std::shared_ptr<RunStop> stop_;
    std::function<void(std::int32_t)> wait_observer_;
};

namespace detail {

// Written under the run's lock by the operation, read by the waiting worker.
template <class Result>
struct HandOff {
    bool done = false;
    std::optional<Result> result;
};

template <class Operation, class Result>
class QueuedOperation final : public UiOperation {
public:
    QueuedOperation(std::shared_ptr<RunStop> stop, Operation operation, std::shared_ptr<HandOff<Result>> state)
        : UiOperation(std::move(stop)), operation_(std::move(operation)), state_(std::move(state)) {}

    void run(WindowOps& window) override {
        std::optional<Result> result;
        if constexpr (std::is_same_v<Result, Done>) {
            operation_(window);
            result.emplace();
        } else {
            result.emplace(operation_(window));
        }
        finish(std::move(result));
    }
    void drop() override { finish(std::nullopt); }

private:
    void finish(std::optional<Result> result) {
        run_stop().change([&] {
            state_->result = std::move(result);
            state_->done = true;
        });
    }

    Operation operation_;
    std::shared_ptr<HandOff<Result>> state_;
};

// An operation of no run: no stop request drops it.
template <class Operation>
class DetachedOperation final : public UiOperation {
public:
    explicit DetachedOperation(Operation operation) : UiOperation(nullptr), operation_(std::move(operation)) {}
    void run(WindowOps& window) override { operation_(window); }
    void drop() override {}

private:
    Operation operation_;
};

}  // namespace detail

template <class Operation>
void RunContext::on_ui_thread_even_if_stopped(Operation operation) {
    queue_.post(std::make_shared<detail::DetachedOperation<Operation>>(std::move(operation)));
}

template <class Operation>
auto RunContext::on_ui_thread(Operation operation) {
    using Raw = std::invoke_result_t<Operation&, WindowOps&>;
    using Result = std::conditional_t<std::is_void_v<Raw>, Done, Raw>;
    auto state = std::make_shared<detail::HandOff<Result>>();
    if (stop_requested()) return std::optional<Result>();
    queue_.post(std::make_shared<detail::QueuedOperation<Operation, Result>>(stop_, std::move(operation), state));
    if (!stop_->wait([&] { return state->done; })) return std::optional<Result>();
    return std::move(state->result);
}

}  // namespace trialdesk
