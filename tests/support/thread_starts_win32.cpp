#include "support/thread_starts.h"

namespace trialdesk::test_support {

// MinGW's std::thread starts its threads through winpthreads, which takes
// a new thread's stack size from the attributes its caller passes (none,
// for std::thread) and has no process-wide default to change; Windows
// itself offers no limit on the threads of a process either.
struct ThreadsCannotStart::Saved {};

bool ThreadsCannotStart::possible() {
    return false;
}

ThreadsCannotStart::ThreadsCannotStart() = default;
ThreadsCannotStart::~ThreadsCannotStart() = default;

}  // namespace trialdesk::test_support
