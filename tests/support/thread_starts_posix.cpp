#include "support/thread_starts.h"

#include <pthread.h>

#include <cstddef>

namespace trialdesk::test_support {

struct ThreadsCannotStart::Saved {
    pthread_attr_t attributes;
};

bool ThreadsCannotStart::possible() {
    return true;
}

// glibc's default attributes for new threads (pthread_setattr_default_np)
// ask for a stack of 2^50 bytes, which no system can give.
ThreadsCannotStart::ThreadsCannotStart() : saved_(std::make_unique<Saved>()) {
    pthread_getattr_default_np(&saved_->attributes);
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, std::size_t{1} << 50);
    pthread_setattr_default_np(&huge);
    pthread_attr_destroy(&huge);
}

ThreadsCannotStart::~ThreadsCannotStart() {
    pthread_setattr_default_np(&saved_->attributes);
    pthread_attr_destroy(&saved_->attributes);
}

}  // namespace trialdesk::test_support
