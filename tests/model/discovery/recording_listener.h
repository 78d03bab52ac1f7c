/*
 * Turns protocol callbacks into lines of text in one list, so a test can compare order, number and
 * content of events with plain strings. Callbacks with structured results also keep their latest
 * values in fields, because the text leaves some of them out, such as the gains and the contents
 * of the record. Clearing the list does not reset those fields; a test that needs a new value has
 * to reset them itself. ScopedListener ties the registration with a manager to a scope.
 */
#pragma once
// A protocol listener that writes every event as one line of text ("connected transmitter UUID-..."), and
// keeps the last record and the decoded values for field checks.
#include <ostream>

#include <QStringList>

#include "model/corvane_status.h"
#include "model/managers/corvane_manager.h"
#include "model/managers/corvane_protocol_listener.h"

class RecordingListener : public CorvaneProtocolListener {
public:
    QStringList events;
    // Shares the record with the sender of the event and keeps it alive until it is replaced or
    // reset.
    CorvaneModelPtr lastModel;
    std::vector<CorvaneStatusPtr> statuses;
    // Three empty slots from the start, so a preset that was never answered can still be indexed
    // and compares as empty.
    QStringList presetNames{QString(), QString(), QString()};
    std::vector<std::vector<int>> presetGains{{}, {}, {}};
    QStringList lastTransmitterVersions;
    QStringList lastNeckspeakerVersions;
    QString lastAddress;
    Region lastRegion = Region::common;

    // Matches only at the start of a line: "connected" does not count "disconnected" lines, but
    // "txversion" also counts "txversion40" ones.
    int count(const QString& prefix) const {
        int n = 0;
        for (const auto& e : events)
            if (e.startsWith(prefix)) ++n;
        return n;
    }
    // Keeps the order of arrival, so value(0) of the result is the earliest matching event.
    QStringList matching(const QString& prefix) const {
        QStringList out;
        for (const auto& e : events)
            if (e.startsWith(prefix)) out << e;
        return out;
    }

    static QString type(QorDeviceType t) { return t == QorDeviceType::transmitter ? "transmitter" : "neckspeaker"; }

    void onConnected(QorDeviceType t, const QString& uuid) override { events << "connected " + type(t) + " " + uuid; }
    void onDisconnected(QorDeviceType t, const QString& uuid) override { events << "disconnected " + type(t) + " " + uuid; }
    void onOpenFailure(QorDeviceType t, const QString& uuid, HidOpenFailure f) override {
        events << "open failure " + type(t) + " " + uuid + " " + enumName(f);
    }
    void onAuthenticationResponseReceived(const QString& uuid) override { events << "authenticated " + uuid; }
    void onGetInitialInformationResponseReceived(const CorvaneModelPtr& model) override {
        lastModel = model;
        events << "initial " + model->uuid;
    }
    void onGetTransmitterVersionResponseReceived(const QString& uuid, const QString& nxp, const QString& skyworks,
                                                 const QString& dsp, Region region) override {
        // The positions are fixed: index 1 is the skyworks version, the one the radio retry test
        // reads.
        lastTransmitterVersions = {nxp, skyworks, dsp};
        lastRegion = region;
        // Passing all the strings in one arg call fills the places in a single pass, so a "%2"
        // inside a value stays text.
        events << QStringLiteral("txversion %1 %2 %3 %4 %5").arg(uuid, nxp, skyworks, dsp, enumToString(region));
    }
    void onGetTransmitterVersionVRM40ResponseReceived(const QString& uuid, const QString& nxp, const QString& skyworks,
                                                      const QString& dsp, const QString& hdmi, const QString& bluetooth,
                                                      const QString& address) override {
        // Shares the field with the shorter version event, so its length, 3 or 5, depends on which
        // of the two came last.
        lastTransmitterVersions = {nxp, skyworks, dsp, hdmi, bluetooth};
        lastAddress = address;
        events << QStringLiteral("txversion40 %1 %2 %3 %4 %5 %6 %7").arg(uuid, nxp, skyworks, dsp, hdmi, bluetooth, address);
    }
    void onGetNeckspeakerVersionResponseReceived(const QString& uuid, QorDeviceType via, const QString& mcu,
                                                 const QString& skyworks, const QString& intelligo, int clientId) override {
        lastNeckspeakerVersions = {mcu, skyworks, intelligo};
        // The client id is a number and needs its own arg call, which fills %6, the only place
        // left.
        events << QStringLiteral("rxversion %1 %2 %3 %4 %5 %6").arg(uuid, type(via), mcu, skyworks, intelligo).arg(clientId);
    }
    void onGetPresetNameResponseReceived(const QString& uuid, int i, const QString& name) override {
        // An index outside 0 to 2 is not stored, but its event is still written, so a test can see
        // it.
        if (i >= 0 && i < 3) presetNames[i] = name;
        // The name is filled in last, so a percent sign in it is not taken for a place.
        events << QStringLiteral("presetname %1 %2 %3").arg(uuid).arg(i).arg(name);
    }
    void onGetPresetParameterResponseReceived(const QString& uuid, int i, const std::vector<int>& gains, int base) override {
        if (i >= 0 && i < 3) presetGains[i] = gains;
        events << QStringLiteral("presetparam %1 %2 %3").arg(uuid).arg(i).arg(base);
    }
    void onGetPrimaryColorResponseReceived(const QString& uuid, const CorvaneColor& l, const CorvaneColor& r) override {
        // Padded with zeros to eight digits, so a colour with alpha 0 keeps its width: 0x80ff is
        // written as 000080ff.
        events << QStringLiteral("color %1 %2 %3").arg(uuid).arg(l.toArgb(), 8, 16, QLatin1Char('0')).arg(r.toArgb(), 8, 16, QLatin1Char('0'));
    }
    void onSetChatSelectorResponseReceived(const QString& uuid, ChatSelector s, ChatSelector c) override {
        events << QStringLiteral("chat %1 %2 %3").arg(uuid, enumToString(s), enumToString(c));
    }
    void onNotifyLogDownloading(int progress) override { events << QStringLiteral("log %1").arg(progress); }
    void onNotifyStatus(const QString& uuid, const CorvaneStatus& status) override {
        events << QStringLiteral("status %1 %2").arg(uuid, status.toString());
    }
    void onNotifyVolumeReceived(const QString& uuid, int v) override { events << QStringLiteral("volume %1 %2").arg(uuid).arg(v); }
    void onNotifySoundModeReceived(const QString& uuid, int v) override { events << QStringLiteral("soundmode %1 %2").arg(uuid).arg(v); }
    void onNotifyRearSpeakerVolumeReceived(const QString& uuid, int v) override { events << QStringLiteral("rear %1 %2").arg(uuid).arg(v); }
    void onNotifyChatVolumeReceived(const QString& uuid, int v) override { events << QStringLiteral("chatvolume %1 %2").arg(uuid).arg(v); }
    void onNotifyVolumeBalanceReceived(const QString& uuid, int v) override { events << QStringLiteral("balance %1 %2").arg(uuid).arg(v); }
    void onNotifyBassLevelReceived(const QString& uuid, int v) override { events << QStringLiteral("bass %1 %2").arg(uuid).arg(v); }
    void onNotifyBatteryLevelReceived(const QString& uuid, int v) override { events << QStringLiteral("battery %1 %2").arg(uuid).arg(v); }
    void onNotifyReceiverConnectReceived(const QString& uuid, bool a, bool b, bool m) override {
        // The flags are written as 1 or 0, giving lines such as "link UUID-... 1 0 1".
        events << QStringLiteral("link %1 %2 %3 %4").arg(uuid).arg(a).arg(b).arg(m);
    }
    void onNotifyUsbBusResetReceived(const QString& uuid, bool active) override {
        events << QStringLiteral("busreset %1 %2").arg(uuid).arg(active);
    }
};

// Registers the listener with the manager for the scope.
class ScopedListener {
public:
    // The listener is not owned. It and the manager must both outlive this object, so declare it
    // after them.
    ScopedListener(CorvaneManager& manager, CorvaneProtocolListener* l) : _manager(manager), _l(l) {
        _manager.addListener(l);
    }
    // Runs before the listener is destroyed when the declaration order is kept, so the manager is
    // not left with a dangling pointer.
    ~ScopedListener() { _manager.removeListener(_l); }

private:
    CorvaneManager& _manager;
    CorvaneProtocolListener* _l;
};
