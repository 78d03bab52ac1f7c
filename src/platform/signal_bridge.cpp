/*
 * Carries signal numbers from an async handler to the event loop as single bytes through a
 * process-wide descriptor. The constructor publishes that descriptor before installing handlers,
 * and the destructor undoes this in reverse. Between the two, drain() emits one received() per
 * byte, in arrival order.
 */
#include "platform/signal_bridge.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <QSocketNotifier>

#include "platform/logger.h"

namespace {
// The write end for the handler; -1 while no bridge is installed.
std::atomic<int> g_writeFd{-1};
// A lock inside the handler could deadlock against the thread it interrupted.
static_assert(std::atomic<int>::is_always_lock_free);

void onSignal(int signalNumber) {
    // write() may change errno under the interrupted code, so it is put back afterwards.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    const int fd = g_writeFd.load();
    // A full pair (thousands of signals unread) drops this one: the loop has enough to act on already.
    if (fd >= 0 && ::write(fd, &byte, 1) < 0) {
    }
    errno = savedErrno;
}
}  // namespace

SignalBridge::SignalBridge(std::vector<int> signalNumbers, QObject* parent)
    : QObject(parent), _signals(std::move(signalNumbers)) {
    if (g_writeFd.load() >= 0) {
        logger().error(QStringLiteral("Signal bridge: one is installed already"));
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, _fds) != 0) {
        logger().error(QStringLiteral("Signal bridge: no socket pair (errno %1)").arg(errno));
        _fds[0] = _fds[1] = -1;
        return;
    }
    _notifier = new QSocketNotifier(_fds[1], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &SignalBridge::drain);
    g_writeFd.store(_fds[0]);
    struct sigaction action = {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    _previous.resize(_signals.size());
    for (size_t i = 0; i < _signals.size(); ++i) ::sigaction(_signals[i], &action, &_previous[i]);
}

SignalBridge::~SignalBridge() {
    // No notifier means the constructor returned early: no handlers to restore, and g_writeFd may
    // belong to another bridge, so it stays untouched.
    if (!_notifier) {
        if (_fds[0] >= 0) ::close(_fds[0]);
        if (_fds[1] >= 0) ::close(_fds[1]);
        return;
    }
    // Handlers go first, so no new signal reaches ours once the descriptors close.
    for (size_t i = 0; i < _signals.size(); ++i) ::sigaction(_signals[i], &_previous[i], nullptr);
    g_writeFd.store(-1);
    delete _notifier;
    ::close(_fds[0]);
    ::close(_fds[1]);
}

void SignalBridge::drain() {
    unsigned char bytes[16];
    for (;;) {
        const ssize_t n = ::read(_fds[1], bytes, sizeof bytes);
        // The socket is non-blocking, so an empty one gives -1 and ends the loop; 20 waiting bytes
        // take reads of 16 and 4, then that.
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) Q_EMIT received(int(bytes[i]));
    }
}
