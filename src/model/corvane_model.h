#pragma once
// The record of one speaker system: identity, model and edition, connection state, settings, firmware
// versions, lamp colours and custom presets. Immutable once shared: it travels as CorvaneModelPtr and a
// change copies it (`auto n = std::make_shared<CorvaneModel>(*cur); n->volume = v;`).
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include "model/corvane_color.h"
#include "model/custom_eq.h"
#include "model/model_enums.h"
#include "model/sound_mode.h"

class CorvaneDevice;
struct CorvaneModel;

// Marks a field that the stored form leaves out.
struct CorvaneModelNotStored {};

// One entry of the record's field table: the member and its name, which is both the label of the text
// form and the key of the stored form. How a field is compared, hashed, written and read follows from
// its type (a double stays a floating-point number in the stored form, 4.0 is written "4.0").
template <class T, bool Stored>
struct CorvaneModelField {
    static constexpr bool stored = Stored;
    const char* name;
    T CorvaneModel::*member;

    constexpr CorvaneModelField(const char* n, T CorvaneModel::*m) : name(n), member(m) {}
    constexpr CorvaneModelField(const char* n, T CorvaneModel::*m, CorvaneModelNotStored) : name(n), member(m) {}
};
template <class T>
CorvaneModelField(const char*, T CorvaneModel::*) -> CorvaneModelField<T, true>;
template <class T>
CorvaneModelField(const char*, T CorvaneModel::*, CorvaneModelNotStored) -> CorvaneModelField<T, false>;

// A new setting is one member below and one entry in `fields`; equality, hash, text form, the stored form
// and its member list follow from the table (corvane_model.cpp checks that no member is left out).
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

    // Every member above, in declaration order.
    static constexpr CorvaneModelNotStored notStored{};
    static constexpr auto fields = std::tuple{
        CorvaneModelField{"uuid", &CorvaneModel::uuid},
        CorvaneModelField{"subUuid", &CorvaneModel::subUuid},
        CorvaneModelField{"name", &CorvaneModel::name},
        CorvaneModelField{"model", &CorvaneModel::model},
        CorvaneModelField{"communicationType", &CorvaneModel::communicationType},
        CorvaneModelField{"region", &CorvaneModel::region},
        CorvaneModelField{"soundMode", &CorvaneModel::soundMode, notStored},
        CorvaneModelField{"volume", &CorvaneModel::volume},
        CorvaneModelField{"speakerBalance", &CorvaneModel::speakerBalance},
        CorvaneModelField{"bassLevel", &CorvaneModel::bassLevel},
        CorvaneModelField{"virtualSurround", &CorvaneModel::virtualSurround},
        CorvaneModelField{"chatVolume", &CorvaneModel::chatVolume},
        CorvaneModelField{"volumeBalance", &CorvaneModel::volumeBalance},
        CorvaneModelField{"autoOff", &CorvaneModel::autoOff},
        CorvaneModelField{"autoOffDuration", &CorvaneModel::autoOffDuration},
        CorvaneModelField{"lighting", &CorvaneModel::lighting},
        CorvaneModelField{"selector", &CorvaneModel::selector},
        CorvaneModelField{"customEq", &CorvaneModel::customEq, notStored},
        CorvaneModelField{"soundModeEnable", &CorvaneModel::soundModeEnable},
        CorvaneModelField{"soundModeOrder", &CorvaneModel::soundModeOrder},
        CorvaneModelField{"batteryLevel", &CorvaneModel::batteryLevel},
        CorvaneModelField{"micMute", &CorvaneModel::micMute},
        CorvaneModelField{"neckspeakerConnected", &CorvaneModel::neckspeakerConnected},
        CorvaneModelField{"firstNeckspeakerConnected", &CorvaneModel::firstNeckspeakerConnected},
        CorvaneModelField{"secondNeckspeakerConnected", &CorvaneModel::secondNeckspeakerConnected},
        CorvaneModelField{"isFirstNeckspeakerMain", &CorvaneModel::isFirstNeckspeakerMain},
        CorvaneModelField{"transmitterConnectionState", &CorvaneModel::transmitterConnectionState},
        CorvaneModelField{"corvaneDevice", &CorvaneModel::corvaneDevice, notStored},
        CorvaneModelField{"txNxpVersion", &CorvaneModel::txNxpVersion},
        CorvaneModelField{"txSkyworksVersion", &CorvaneModel::txSkyworksVersion},
        CorvaneModelField{"txDspVersion", &CorvaneModel::txDspVersion},
        CorvaneModelField{"txHdmiVersion", &CorvaneModel::txHdmiVersion},
        CorvaneModelField{"txBluetoothVersion", &CorvaneModel::txBluetoothVersion},
        CorvaneModelField{"rxMcuVersion", &CorvaneModel::rxMcuVersion},
        CorvaneModelField{"rxSkyworksVersion", &CorvaneModel::rxSkyworksVersion},
        CorvaneModelField{"rxIntelligoVersion", &CorvaneModel::rxIntelligoVersion},
        CorvaneModelField{"rx2ndMcuVersion", &CorvaneModel::rx2ndMcuVersion},
        CorvaneModelField{"rx2ndSkyworksVersion", &CorvaneModel::rx2ndSkyworksVersion},
        CorvaneModelField{"rx2ndIntelligoVersion", &CorvaneModel::rx2ndIntelligoVersion},
        CorvaneModelField{"isNewFirmwareAvailable", &CorvaneModel::isNewFirmwareAvailable},
        CorvaneModelField{"isNewFirmwareAvailableButtonVisible", &CorvaneModel::isNewFirmwareAvailableButtonVisible},
        CorvaneModelField{"bluetoothMode", &CorvaneModel::bluetoothMode},
        CorvaneModelField{"cecOnOff", &CorvaneModel::cecOnOff},
        CorvaneModelField{"usbAudioDelay", &CorvaneModel::usbAudioDelay},
        CorvaneModelField{"hdmiAudioDelay", &CorvaneModel::hdmiAudioDelay},
        CorvaneModelField{"tvAudioDelay", &CorvaneModel::tvAudioDelay},
        CorvaneModelField{"chatSelectorSetting", &CorvaneModel::chatSelectorSetting},
        CorvaneModelField{"currentChatSelector", &CorvaneModel::currentChatSelector},
        CorvaneModelField{"underUsbBusReset", &CorvaneModel::underUsbBusReset},
        CorvaneModelField{"neckspeakerUsbConnected", &CorvaneModel::neckspeakerUsbConnected},
        CorvaneModelField{"currentAudioChannel", &CorvaneModel::currentAudioChannel},
        CorvaneModelField{"numConnectedNeckSpeakers", &CorvaneModel::numConnectedNeckSpeakers},
        CorvaneModelField{"btAutoConnect", &CorvaneModel::btAutoConnect},
        CorvaneModelField{"txBluetoothAddress", &CorvaneModel::txBluetoothAddress},
        CorvaneModelField{"leftPrimaryColor", &CorvaneModel::leftPrimaryColor},
        CorvaneModelField{"rightPrimaryColor", &CorvaneModel::rightPrimaryColor},
        CorvaneModelField{"opSoundLevel", &CorvaneModel::opSoundLevel},
        CorvaneModelField{"powerOnSound", &CorvaneModel::powerOnSound},
        CorvaneModelField{"ledIndex", &CorvaneModel::ledIndex},
        CorvaneModelField{"displayBothFrontRearEq", &CorvaneModel::displayBothFrontRearEq},
        CorvaneModelField{"primaryColorSettings", &CorvaneModel::primaryColorSettings, notStored},
    };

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

    // The stored form: the stored fields of the table in its order; see corvane_model_json.cpp.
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
