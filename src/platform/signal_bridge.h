#pragma once
// Turns process signals into a Qt signal on the GUI thread. The handler only writes the signal's number to one
// end of a socket pair (write(2) is safe in a handler); a socket notifier on the other end reads it on the event
// loop. One bridge at a time; the handlers it replaced come back when it is destroyed.
#include <csignal>
#include <vector>

#include <QObject>

class QSocketNotifier;
struct sigaction;

class SignalBridge : public QObject {
    Q_OBJECT
public:
    explicit SignalBridge(std::vector<int> signalNumbers = {SIGTERM, SIGINT, SIGHUP}, QObject* parent = nullptr);
    ~SignalBridge() override;
    SignalBridge(const SignalBridge&) = delete;
    SignalBridge& operator=(const SignalBridge&) = delete;

    // Whether the handlers are in place (false when the socket pair could not be made or a bridge exists).
    bool installed() const { return _notifier != nullptr; }

Q_SIGNALS:
    void received(int signalNumber);

private:
    void drain();

    std::vector<int> _signals;
    std::vector<struct sigaction> _previous;
    int _fds[2] = {-1, -1};
    QSocketNotifier* _notifier = nullptr;
};
