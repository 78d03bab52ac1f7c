#pragma once
// The record of one speaker system: identity, model and edition, connection state, settings, firmware
// versions, lamp colours and custom presets. Immutable once shared: it travels as CorvaneModelPtr and a
// change copies it (`auto n = std::make_shared<CorvaneModel>(*cur); n->volume = v;`).
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include "model/corvane_color.h"
#include "model/custom_eq.h"
#include "model/model_enums.h"
#include "model/sound_mode.h"

class CorvaneDevice;

struct CorvaneModel {
    QString uuid{};
    QString subUuid{};
    QString name{};
    Model model = Model::tkvrm20;
    CommunicationType communicationType = CommunicationType::usb;
    Region region = Region::common;
    SoundModePtr soundMode{};  // none until known; compared by identity
    double volume = 0;
    double speakerBalance = 0;
    double bassLevel = 0;
    bool virtualSurround = true;
    double chatVolume = 0;
    double volumeBalance = 0;
    bool autoOff = true;
    double autoOffDuration = 5;
    bool lighting = true;
    Selector selector = Selector::usb;
    std::vector<CustomEqPtr> customEq{};  // slots 0..2; presets compared by identity
    std::vector<bool> soundModeEnable{};  // per mode id
    std::vector<int64_t> soundModeOrder{};  // mode ids in display order
    int64_t batteryLevel = 100;
    bool micMute = false;
    bool neckspeakerConnected = false;
    bool firstNeckspeakerConnected = false;
    bool secondNeckspeakerConnected = false;
    bool isFirstNeckspeakerMain = false;
    QorConnectionState transmitterConnectionState = QorConnectionState::disconnected;
    std::shared_ptr<CorvaneDevice> corvaneDevice{};  // live session, none when not open; compared by identity
    QString txNxpVersion{};
    QString txSkyworksVersion{};
    QString txDspVersion{};
    QString txHdmiVersion{};
    QString txBluetoothVersion{};
    QString rxMcuVersion{};
    QString rxSkyworksVersion{};
    QString rxIntelligoVersion{};
    QString rx2ndMcuVersion{};
    QString rx2ndSkyworksVersion{};
    QString rx2ndIntelligoVersion{};
    bool isNewFirmwareAvailable = false;
    bool isNewFirmwareAvailableButtonVisible = false;
    BluetoothMode bluetoothMode = BluetoothMode::audioQuality;
    bool cecOnOff = true;
    double usbAudioDelay = 0;
    double hdmiAudioDelay = 0;
    double tvAudioDelay = 0;
    ChatSelector chatSelectorSetting = ChatSelector::usbChat;
    ChatSelector currentChatSelector = ChatSelector::none;
    bool underUsbBusReset = false;
    bool neckspeakerUsbConnected = false;
    AudioChannel currentAudioChannel = AudioChannel::unknown;
    int64_t numConnectedNeckSpeakers = 0;
    bool btAutoConnect = true;
    QString txBluetoothAddress{};
    CorvaneColor leftPrimaryColor = CorvaneColor::fromArgb(0xFF000000u);
    CorvaneColor rightPrimaryColor = CorvaneColor::fromArgb(0xFF000000u);
    double opSoundLevel = 4;
    bool powerOnSound = false;
    int64_t ledIndex = 0;
    bool displayBothFrontRearEq = true;
    // Per LED index 0..3, the brightness level 0..4 of the left (0) and right (1) lamp.
    std::vector<std::vector<double>> primaryColorSettings = defaultPrimaryColorSettings();

    static std::vector<std::vector<double>> defaultPrimaryColorSettings() { return {{2, 2}, {2, 2}, {2, 2}, {2, 2}}; }

    // A copy with customEq replaced.
    std::shared_ptr<const CorvaneModel> updateCustomEq(std::vector<CustomEqPtr> presets) const;
    // A copy whose level at [ledIndex][side] is `level` when both are inside the stored levels (else the
    // levels are unchanged); ledIndex is set either way.
    std::shared_ptr<const CorvaneModel> updatePrimaryColorSetting(int64_t ledIndex, Side side, double level) const;
    // The mode with that id from a fresh mode list of this model and edition; the list's first mode when
    // no mode has the id.
    SoundModePtr getSoundMode(int64_t id) const;

    // Field by field in declaration order; doubles by value or identical bits; sound mode, session and
    // presets by identity.
    bool operator==(const CorvaneModel& other) const;
    size_t hash() const;
    // "CorvaneModel(uuid: ..., subUuid: ..., ..., primaryColorSettings: [[2.0, 2.0], ...])".
    QString toString() const;

    // The stored form (57 members in fixed order); see corvane_model_json.cpp.
    nlohmann::ordered_json toJson() const;
    // Throws CorvaneTypeError for a member of the wrong type, CorvaneArgumentError for an unknown enum name.
    static CorvaneModel fromJson(const nlohmann::ordered_json& json);
    static CorvaneModel fromJson(const nlohmann::json& json);
};

using CorvaneModelPtr = std::shared_ptr<const CorvaneModel>;

template <>
struct std::hash<CorvaneModel> {
    size_t operator()(const CorvaneModel& m) const { return m.hash(); }
};
