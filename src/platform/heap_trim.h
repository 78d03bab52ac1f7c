#pragma once
// Hands the heap's free pages back to the system once a burst of building or of device events has settled
// (start-up, a page or a device's screens built, a theme or language applied, a stream of device reports). The C library keeps pages freed between blocks
// still in use resident until it is asked; after start-up that is several megabytes.
#include <functional>

#include <QObject>

#include "platform/scheduler.h"

class HeapTrim {
public:
    // Longer than the device list's save delay (2 s after the change that asks for it): the save that a new
    // device sets off (encryption, the keyring's reply) is the last burst after a connection, and falls inside.
    static constexpr Millis settleTime{3000};
    using Trim = std::function<void()>;

    // context: its end cancels a waiting trim; trim: what a trim does (null: the C library's trim).
    explicit HeapTrim(QObject* context, Trim trim = {});
    HeapTrim(const HeapTrim&) = delete;
    HeapTrim& operator=(const HeapTrim&) = delete;

    // One trim once settleTime has passed with no further request; a request while one waits moves it on.
    // Cheap enough for every device event: a burst arms one timer, not one per request.
    void soon();
    bool waiting() const { return _timer.isActive(); }
    // Trims run so far.
    int runs() const { return _runs; }

    // The C library's trim (nothing where there is none).
    static void trimNow();

private:
    void due();

    QObject* _context;
    Trim _trim;
    TimerHandle _timer;
    Millis _lastRequest{0};
    int _runs = 0;
};
