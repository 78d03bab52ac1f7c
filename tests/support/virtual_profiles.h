#pragma once
// Ready-made virtual transmitters (TK-VRM20, TK-VRM20X common and Lumenfall, TK-VRM40 with a serial number)
// and the neck speaker attached by USB. Each answers the whole connection sequence with realistic values,
// acknowledges every set request (and keeps the new value), and on command sends any notification, answers
// the transmitter version with a radio version of "000" n times, uses an older-firmware length for the
// initial information, or runs a bus reset. QtCore and std only, so tools/hidsim can use them too.
#include <array>
#include <memory>
#include <vector>

#include <QString>

#include "support/firmware_responder.h"
#include "support/virtual_device.h"

class VirtualTransmitter : public VirtualDevice {
public:
    enum class Profile { vrm20, vrm20xCommon, vrm20xLumenfall, vrm40 };

    static std::shared_ptr<VirtualTransmitter> create(Profile profile, const QString& path,
                                                      const QString& serialNumber = QString());
    VirtualTransmitter(Profile profile, Identity identity);

    Profile profile() const { return _profile; }

    // The edition byte of the transmitter-version reply (the product table's code of the Lumenfall edition for
    // that profile, else 0: the common edition).
    uint8_t editionByte = 0;
    // ---- state the device reports (initial-information payload: incoming frame byte i is state[i - 4])
    std::array<uint8_t, 38> state{};
    // The state byte of incoming frame byte frameByte; std::out_of_range outside 4..41.
    uint8_t& stateAt(int frameByte);
    // The N of the initial-information reply (older firmware sends less); the default 38 carries everything.
    int initialInformationLength = 38;
    std::array<QString, 3> presetNames;
    std::array<std::array<uint8_t, 24>, 3> presetGains{};
    std::array<uint8_t, 3> presetBase{};
    QString nxp = QStringLiteral("214"), skyworks = QStringLiteral("105"), dsp = QStringLiteral("031");
    QString hdmi = QStringLiteral("00010203"), bluetooth = QStringLiteral("007");
    std::array<uint8_t, 6> bluetoothAddress{0x00, 0x1A, 0x7D, 0xDA, 0x71, 0x13};
    uint8_t addressMask = 0x5C;
    QString rxMcu = QStringLiteral("112"), rxSkyworks = QStringLiteral("104"), rxIntelligo = QStringLiteral("01020304");
    uint8_t clientId = 0;
    std::array<uint8_t, 6> primaryColor{100, 50, 0, 0, 50, 100};
    // The next n transmitter-version replies carry a radio version of "000".
    int radioNotReadyReplies = 0;
    // Diagnostic log handed out block by block.
    QByteArray diagnosticLog = QByteArray("diagnostic log line 1\ndiagnostic log line 2\n");

    // ---- events the device sends on its own
    void notify(int code, const std::vector<uint8_t>& payload = {}) { sendFrame(code, payload); }
    void notifyStatus(int id, const std::vector<uint8_t>& value);
    // Changes made on the device itself: state and notification.
    void changeVolume(int v);
    void changeSoundMode(int id);
    void changeSelector(int v);
    void changeBattery(int level);
    // New link bits (bit 0 first neck speaker, bit 1 second, bit 7 second is main): state and 0x40.
    void changeLink(int bits);
    // A bus reset: the notification 0x03; once the host has read it, unplug() makes the device vanish (reads
    // fail) and returnFromBusReset() brings it back under the same path with a fresh session state.
    void busReset() { notify(0x03); }
    void returnFromBusReset() { replug(); }

    int linkBits() const { return state[8]; }

    // Start (0x60), data (0x63) and reboot (0x70) of a firmware update; scripted through firmware.script.
    FirmwareResponder firmware{*this};

protected:
    void handleRequest(const Request& request) override;

private:
    std::vector<uint8_t> initialInformation() const;
    void replyTransmitterVersion(const Request& r);
    void replyVrm40Version(const Request& r);
    void replyReceiverVersion(const Request& r);
    void replyPresetName(const Request& r);
    void storePresetName(const Request& r);
    void replyDiagnostic(const Request& r);

    Profile _profile;
    std::array<std::array<uint8_t, 128>, 3> _nameBytes{};
    int _diagnosticOffset = 0;
};

// The neck speaker attached by USB: authentication, its versions (0x13) and acknowledgements.
class VirtualUsbNeckspeaker : public VirtualDevice {
public:
    static std::shared_ptr<VirtualUsbNeckspeaker> create(const QString& path);
    explicit VirtualUsbNeckspeaker(Identity identity) : VirtualDevice(std::move(identity)) {}

    QString mcu = QStringLiteral("118"), skyworks = QStringLiteral("106"), intelligo = QStringLiteral("02030405");
    uint8_t clientId = 5;

    // Start (0x60), data (0x63) and reboot (0x70) of a firmware update; scripted through firmware.script.
    FirmwareResponder firmware{*this};

protected:
    void handleRequest(const Request& request) override;
};

// Identity helpers (vendor, product ids and strings as the real devices report them).
VirtualDevice::Identity transmitterIdentity(VirtualTransmitter::Profile profile, const QString& path,
                                            const QString& serialNumber);
