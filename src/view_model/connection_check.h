#pragma once
// The connection check after a selected transmitter's authentication: it collects the link flags and the end
// of the preset reading for 3 s, then applies them to the record in one step, raises the neck-speaker-not-found
// bar when nothing is linked and writes the device list. It also applies a transmitter's connection state and
// neck-speaker link to its record, and shows the connection message bars on the home page (the home context).
#include <map>

#include <QObject>
#include <QPointer>
#include <QString>

#include "model/corvane_model.h"
#include "platform/scheduler.h"
#include "services/ui_feedback_service.h"

class DeviceSelection;
class MessageBarHost;
class StateHolders;

// One connection check in progress (changed in place).
struct ConnectionUnderChecking {
    QorConnectionState transmitterConnectionState = QorConnectionState::connected;
    bool firstNeckspeakerConnected = false;
    bool secondNeckspeakerConnected = false;
    bool isFirstNeckspeakerMain = false;
    // Which connection made this check; only the timer of that connection's authentication applies it.
    quint64 generation = 0;
    // A link notification arrived during the check; its flags win over the record's.
    bool linkNotified = false;
};

class ConnectionCheck {
public:
    static constexpr Millis connectionCheckDelay{3000};

    ConnectionCheck(DeviceSelection& selection, StateHolders& holders, FeedbackEnvironment feedback);
    ConnectionCheck(const ConnectionCheck&) = delete;
    ConnectionCheck& operator=(const ConnectionCheck&) = delete;

    // The home page of the latest build; message bars are shown on it. Null: none is shown.
    void setHomeContext(MessageBarHost* host);
    MessageBarHost* homeContext() const;
    // What the feedback service reads and calls.
    const FeedbackEnvironment& feedback() const { return _feedback; }
    // True while the check's neck-speaker-not-found bar may still be on screen.
    bool isNeckspeakerNotFoundBarShown = false;

    // --- the checks, driven by the device events ---
    // The selected transmitter showed up: a fresh check replaces an older one.
    void begin(const QString& uuid);
    // The device is gone: its check is dropped unapplied.
    void drop(const QString& uuid);
    // The authentication reply: the check of this connection is applied connectionCheckDelay later.
    void scheduleApplication(const QString& uuid);
    // A link notification; true when a check took it (the record is then left to the check).
    bool takeLinkNotification(const QString& uuid, bool first, bool second, bool isFirstMain);
    // The initial information's link flags, unless a link notification came first.
    void takeInitialInformation(const CorvaneModel& record);
    // The reply for the last preset: true when a check noted the readiness (with the record's link flags,
    // unless a link notification came).
    bool takePresetsRead(const QString& uuid);
    // The checks in progress, by uuid (compared exactly).
    const std::map<QString, ConnectionUnderChecking>& checks() const { return _checks; }

    // --- the connection state of a record ---
    // The new state stored and the state republished; with a neck speaker linked, the connected bar (another
    // device, or not the control page) or, on the control page, the not-found bar hidden.
    void updateTransmitterConnectionState(QorConnectionState newState, const QString& uuid);
    // The record's link flags and count, then the theme.
    void updateNeckspeakerConnected(bool first, bool second, bool firstIsMain, const QString& uuid);

    // --- the bars the device events raise ---
    // The connecting bar, except for the selected device on the control page.
    void showConnecting(const QString& uuid);
    // The transmitter-lost bar, except for the selected device on the control page.
    void showDisconnected(const QString& uuid);
    // The neck-speaker-lost bar.
    void showNeckspeakerLost(const QString& uuid);

private:
    void _apply(const QString& uuid, quint64 generation);
    bool _onControlPage() const;

    DeviceSelection& _selection;
    StateHolders& _holders;
    FeedbackEnvironment _feedback;
    MessageBarHost* _homeContext = nullptr;
    QPointer<QObject> _homeContextObject;
    bool _homeContextIsObject = false;
    std::map<QString, ConnectionUnderChecking> _checks;
    quint64 _nextGeneration = 0;
    QObject _timerContext;
};
