#pragma once

#include <functional>
#include <utility>

#include <QObject>

namespace trialdesk {

// Where a worker's wake-up lands on the UI thread: a queued call of drain(),
// invoked by name, so that the call event is made and freed inside Qt and no
// object built on the worker's thread is read on the UI thread outside the
// hand-off queue's own lock.
class DrainTarget final : public QObject {
    Q_OBJECT

public:
    explicit DrainTarget(std::function<void()> on_drain) : on_drain_(std::move(on_drain)) {}

    // Any thread: asks the UI thread to call drain() between its events.
    void schedule() { QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection); }

public slots:
    void drain() { on_drain_(); }

private:
    std::function<void()> on_drain_;  // set once, on the UI thread
};

}  // namespace trialdesk
