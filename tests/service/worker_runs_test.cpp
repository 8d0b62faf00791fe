/*
 * Tests both halves of handing work between threads. A worker's RunContext posts operations to the
 * UiQueue and waits for the UI thread to drain them. WorkerRuns lets one run's body execute at a
 * time and ends a run's waits when it is stopped. Each test drives the queue through a UiThread or
 * by calling wait_for_work and drain itself. Because the body runs on another thread, promises
 * carry back what the worker saw.
 */
#include <atomic>
#include <chrono>
#include <functional>
#include <future>

#include <gtest/gtest.h>

#include "fake_window.h"
#include "service/worker_runs.h"
#include "support/thread_starts.h"
#include "ui_thread.h"

namespace trialdesk {
namespace {

using test_support::ThreadsCannotStart;
using testing::FakeWindow;
using testing::UiThread;

// on_ui_thread wraps the operation's result in an optional, so the caption arrives as the button's
// text. An operation that returns nothing still yields an engaged optional once it has been
// carried out.
TEST(HandOff, GivesTheOperationsResultFromTheUiThread) {
    UiQueue queue;
    FakeWindow window;
    UiThread ui(queue, window);
    std::promise<std::optional<GbkText>> caption;
    std::promise<bool> done;
    {
        WorkerRuns runs(queue);
        runs.start([&](RunContext& run) {
            caption.set_value(run.on_ui_thread([](WindowOps& w) { return w.text(Control::按钮_采集); }));
            done.set_value(run.on_ui_thread([](WindowOps& w) { w.set_part_text(0, ascii("x")); }).has_value());
        });
        runs.join();
    }
    EXPECT_EQ(caption.get_future().get(), gbk(u8"开始采集"));
    EXPECT_TRUE(done.get_future().get());
    EXPECT_EQ(window.part_text(0), ascii("x"));
}

// No UiThread exists here, so the hand-off can only end through the stop, and the worker sees an
// empty result. The operation left in the queue must then be dropped by the later drain rather
// than run.
TEST(HandOff, StopEndsTheWaitAndTheOperationIsDroppedUnrun) {
    UiQueue queue;
    FakeWindow window;
    std::atomic<bool> ran = false;
    std::promise<bool> stopped;
    {
        WorkerRuns runs(queue);
        runs.start([&](RunContext& run) {
            // Nobody drains the queue yet: the worker waits until stopped.
            auto result = run.on_ui_thread([&](WindowOps&) { ran = true; });
            stopped.set_value(!result.has_value());
        });
        // Let the operation reach the queue before stopping.
        while (!queue.wait_for_work(std::chrono::milliseconds(5))) {
        }
        runs.request_stop();
    }
    EXPECT_TRUE(stopped.get_future().get());
    queue.drain(window);  // the UI thread gets there late: the operation is dropped
    EXPECT_FALSE(ran);
}

// Closing the queue leaves both hand-offs empty: the first was already queued when close was
// called, and the second is posted after it.
TEST(HandOff, ClosedQueueDropsPendingAndLaterOperations) {
    UiQueue queue;
    std::promise<std::pair<bool, bool>> results;
    WorkerRuns runs(queue);
    runs.start([&](RunContext& run) {
        const bool first = run.on_ui_thread([](WindowOps&) {}).has_value();
        const bool second = run.on_ui_thread([](WindowOps&) {}).has_value();
        results.set_value({first, second});
    });
    while (!queue.wait_for_work(std::chrono::milliseconds(5))) {
    }
    queue.close();  // the window is gone
    EXPECT_EQ(results.get_future().get(), std::make_pair(false, false));
}

// Operation 1 posts operation 11 while it runs, and the drain that ran it must stop at what it
// found, so 11 waits for the second drain. The test expects drain to return true while such a
// leftover remains and false once none does.
TEST(HandOff, DrainRunsOnlyWhatWasQueuedWhenItBegan) {
    UiQueue queue;
    FakeWindow window;
    int wakeups = 0;
    queue.set_wakeup([&] { ++wakeups; });
    std::vector<int> order;
    // A minimal UiOperation that logs its id when run. Given a queue, it posts one follow-up whose
    // id is 10 higher, and that follow-up posts nothing.
    struct Recorder final : UiOperation {
        Recorder(std::vector<int>& log, int id, UiQueue* requeue)
            : UiOperation({}), log_(log), id_(id), requeue_(requeue) {}
        void run(WindowOps&) override {
            log_.push_back(id_);
            if (requeue_) requeue_->post(std::make_shared<Recorder>(log_, id_ + 10, nullptr));
        }
        void drop() override {}
        std::vector<int>& log_;
        int id_;
        UiQueue* requeue_;
    };
    queue.post(std::make_shared<Recorder>(order, 1, &queue));
    queue.post(std::make_shared<Recorder>(order, 2, nullptr));
    EXPECT_EQ(wakeups, 1);  // once, when the queue turned non-empty
    EXPECT_TRUE(queue.drain(window));  // the one queued meanwhile waits for the next drain
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(queue.drain(window));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 11}));
}

// The counter orders the two bodies: the first must end at 0 before the second starts at 1, even
// though the second start came while the first was still blocked.
TEST(WorkerRuns, NewRunStartsItsBodyOnlyAfterThePreviousRunEnded) {
    UiQueue queue;
    std::atomic<int> sequence = 0;
    std::promise<void> first_entered;
    std::promise<void> release_first;
    auto release = release_first.get_future().share();
    int first_ended_at = -1;
    int second_started_at = -1;
    {
        WorkerRuns runs(queue);
        runs.start([&](RunContext&) {
            first_entered.set_value();
            release.wait();  // a request in flight
            first_ended_at = sequence++;
        });
        first_entered.get_future().wait();
        runs.request_stop();
        runs.start([&](RunContext&) { second_started_at = sequence++; });  // returns at once
        EXPECT_EQ(sequence.load(), 0);
        release_first.set_value();
        runs.join();
    }
    EXPECT_EQ(first_ended_at, 0);
    EXPECT_EQ(second_started_at, 1);
}

// The second request_stop lands on the queued second run, so that run ends without its body ever
// running, even after the first run is released.
TEST(WorkerRuns, RunStoppedBeforeItsTurnNeverRunsItsBody) {
    UiQueue queue;
    std::promise<void> first_entered;
    std::promise<void> release_first;
    auto release = release_first.get_future().share();
    std::atomic<bool> second_ran = false;
    {
        WorkerRuns runs(queue);
        runs.start([&](RunContext&) {
            first_entered.set_value();
            release.wait();
        });
        // The first run is inside its body, so the second waits its turn.
        first_entered.get_future().wait();
        runs.request_stop();
        runs.start([&](RunContext&) { second_ran = true; });
        runs.request_stop();
        release_first.set_value();
        runs.join();
    }
    EXPECT_FALSE(second_ran);
}

// Thread creation is made to fail inside the block, so start must return at once. It must neither
// block on the first run nor take it out of join's reach. The failed run's body never runs, and a
// later start behaves normally.
TEST(WorkerRuns, StartThatCannotMakeAThreadNeitherWaitsNorLosesTheRunningOne) {
    if (!ThreadsCannotStart::possible()) {
        GTEST_SKIP() << "this platform gives a test no way to make a thread start fail";
    }
    UiQueue queue;
    std::promise<void> first_entered;
    std::promise<void> release_first;
    auto release = release_first.get_future().share();
    std::atomic<bool> first_ended = false;
    std::atomic<bool> second_ran = false;
    WorkerRuns runs(queue);
    runs.start([&](RunContext&) {
        first_entered.set_value();
        // A request in flight; the guard only keeps a faulty start from
        // hanging the test for ever.
        release.wait_for(std::chrono::seconds(30));
        first_ended = true;
    });
    first_entered.get_future().wait();
    runs.request_stop();
    {
        const ThreadsCannotStart no_threads;
        runs.start([&](RunContext&) { second_ran = true; });
    }
    EXPECT_FALSE(first_ended) << "the start waited for the running run";
    release_first.set_value();
    runs.join();  // still reaches the first run
    EXPECT_TRUE(first_ended);
    EXPECT_FALSE(second_ran);

    // The next start works as ever.
    std::promise<void> third_ran;
    runs.start([&](RunContext&) { third_ran.set_value(); });
    runs.join();
    EXPECT_EQ(third_ran.get_future().wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

// Waits of zero, a negative number and one millisecond all report elapsed while the run is not
// stopped, so none of them is mistaken for a stop.
TEST(WorkerRuns, WaitOfNoTimeOrAMomentElapses) {
    UiQueue queue;
    WorkerRuns runs(queue);
    std::promise<void> elapsed;
    runs.start([&](RunContext& run) {
        EXPECT_EQ(run.wait_unless_stopped(0), WaitResult::elapsed);
        EXPECT_EQ(run.wait_unless_stopped(-5), WaitResult::elapsed);
        EXPECT_EQ(run.wait_unless_stopped(1), WaitResult::elapsed);
        elapsed.set_value();
    });
    elapsed.get_future().wait();
    runs.join();
}

// Each kind of wait a run sleeps in, stopped again and again: a stop that
// missed its wait even once would leave the run asleep for an hour. (Under
// Wine, with the library's own stop callbacks, one of the first few did.)
TEST(WorkerRuns, EveryStopEndsTheWaitItCameDuring) {
    // Each case performs one kind of wait and reports whether it ended as stopped; the hour-long
    // waits make a missed stop hang the test rather than pass.
    struct Case {
        const char* name;
        std::function<bool(RunContext&)> wait_gave_stopped;
    };
    const Case cases[] = {
        {"pause", [](RunContext& run) { return run.wait_unless_stopped(3'600'000) == WaitResult::stopped; }},
        {"pause told each second",
         [](RunContext& run) {
             return run.wait_unless_stopped(3'600'000, [](std::int32_t) { return true; }) == WaitResult::stopped;
         }},
        {"hand-off nobody carries out",
         [](RunContext& run) { return !run.on_ui_thread([](WindowOps&) {}).has_value(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiQueue queue;
        WorkerRuns runs(queue);
        // The same WorkerRuns is started ten times per case, so each round also checks that a
        // fresh run after a join can be stopped again.
        for (int round = 0; round < 10; ++round) {
            std::promise<void> about_to_wait;
            std::promise<bool> stopped;
            runs.start([&](RunContext& run) {
                about_to_wait.set_value();
                stopped.set_value(c.wait_gave_stopped(run));
            });
            // The body signals just before it waits, so the stop may arrive before or during the
            // wait; either way the wait must report stopped.
            about_to_wait.get_future().wait();
            runs.request_stop();
            EXPECT_TRUE(stopped.get_future().get()) << "round " << round;
            runs.join();
        }
    }
}

}  // namespace
}  // namespace trialdesk
