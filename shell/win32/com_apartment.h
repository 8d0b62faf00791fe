#pragma once

namespace trialdesk {

// COM initialised on the calling thread as a single-threaded apartment, as a
// thread that owns windows needs it (WIC, the shell's functions), and
// uninitialised when the owner goes. Made once on the UI thread, in main and
// in the test programs' main, before any window: the picture box and the
// other users of COM never initialise it themselves.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // False when COM could not be initialised on this thread (another
    // apartment model was chosen there before); nothing that needs COM works then.
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace trialdesk
