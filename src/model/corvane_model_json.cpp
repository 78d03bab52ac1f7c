#include "model/corvane_model_json.h"

#include <cmath>
#include <limits>

namespace {

template <class J>
QString jsonTypeName(const J& v) {
    return QString::fromLatin1(v.type_name());
}

template <class J>
[[noreturn]] void typeError(const char* key, const char* expected, const J& v) {
    throw CorvaneTypeError(QStringLiteral("Member \"%1\" must be %2, not %3")
                               .arg(QLatin1String(key), QLatin1String(expected), jsonTypeName(v)));
}

// Drops the fraction (toward zero); values beyond the 64-bit range are clamped.
int64_t truncateToInt(double d) {
    if (std::isnan(d)) return 0;
    const double t = std::trunc(d);
    if (t >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (t <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(t);
}

template <class J>
int64_t numberToInt(const J& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            const auto u = v.template get<uint64_t>();
            return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                                  : static_cast<int64_t>(u);
        }
        return v.template get<int64_t>();
    }
    return truncateToInt(v.template get<double>());
}

template <class J>
class Reader {
public:
    explicit Reader(const J& json) : _json(json) {
        if (!json.is_object()) throw CorvaneTypeError(QStringLiteral("A stored device must be an object, not %1")
                                                          .arg(jsonTypeName(json)));
    }

    // The member, or null when it is absent or JSON null.
    const J* member(const char* key) const {
        const auto it = _json.find(key);
        if (it == _json.end() || it->is_null()) return nullptr;
        return &*it;
    }

    void text(const char* key, QString& out) const {
        if (const J* v = member(key)) {
            if (!v->is_string()) typeError(key, "a string", *v);
            out = QString::fromStdString(v->template get<std::string>());
        }
    }
    void boolean(const char* key, bool& out) const {
        if (const J* v = member(key)) {
            if (!v->is_boolean()) typeError(key, "true or false", *v);
            out = v->template get<bool>();
        }
    }
    void number(const char* key, double& out) const {
        if (const J* v = member(key)) {
            if (!v->is_number()) typeError(key, "a number", *v);
            out = v->template get<double>();
        }
    }
    void integer(const char* key, int64_t& out) const {
        if (const J* v = member(key)) {
            if (!v->is_number()) typeError(key, "a number", *v);
            out = numberToInt(*v);
        }
    }
    template <class E>
    void enumeration(const char* key, E& out) const {
        if (const J* v = member(key)) {
            // Any value other than one of the names, a non-string included, is an argument error.
            const QString name = v->is_string() ? QString::fromStdString(v->template get<std::string>())
                                                : QString::fromStdString(v->dump());
            out = enumFromName<E>(name);
        }
    }
    void color(const char* key, CorvaneColor& out) const {
        if (const J* v = member(key)) {
            if (!v->is_number()) typeError(key, "a number", *v);
            out = CorvaneColor::fromArgb(static_cast<uint32_t>(static_cast<uint64_t>(numberToInt(*v)) & 0xFFFFFFFFu));
        }
    }
    void bools(const char* key, std::vector<bool>& out) const {
        if (const J* v = member(key)) {
            if (!v->is_array()) typeError(key, "an array", *v);
            std::vector<bool> list;
            for (const auto& e : *v) {
                if (!e.is_boolean()) typeError(key, "an array of true or false", e);
                list.push_back(e.template get<bool>());
            }
            out = std::move(list);
        }
    }
    void ints(const char* key, std::vector<int64_t>& out) const {
        if (const J* v = member(key)) {
            if (!v->is_array()) typeError(key, "an array", *v);
            std::vector<int64_t> list;
            for (const auto& e : *v) {
                if (!e.is_number()) typeError(key, "an array of numbers", e);
                list.push_back(numberToInt(e));
            }
            out = std::move(list);
        }
    }

private:
    const J& _json;
};

template <class J>
CorvaneModel readModel(const J& json) {
    const Reader<J> r(json);
    CorvaneModel m;
    r.text("uuid", m.uuid);
    r.text("subUuid", m.subUuid);
    r.text("name", m.name);
    r.enumeration("model", m.model);
    r.enumeration("communicationType", m.communicationType);
    r.enumeration("region", m.region);
    r.number("volume", m.volume);
    r.number("speakerBalance", m.speakerBalance);
    r.number("bassLevel", m.bassLevel);
    r.boolean("virtualSurround", m.virtualSurround);
    r.number("chatVolume", m.chatVolume);
    r.number("volumeBalance", m.volumeBalance);
    r.boolean("autoOff", m.autoOff);
    r.number("autoOffDuration", m.autoOffDuration);
    r.boolean("lighting", m.lighting);
    r.enumeration("selector", m.selector);
    r.bools("soundModeEnable", m.soundModeEnable);
    r.ints("soundModeOrder", m.soundModeOrder);
    r.integer("batteryLevel", m.batteryLevel);
    r.boolean("micMute", m.micMute);
    r.boolean("neckspeakerConnected", m.neckspeakerConnected);
    r.boolean("firstNeckspeakerConnected", m.firstNeckspeakerConnected);
    r.boolean("secondNeckspeakerConnected", m.secondNeckspeakerConnected);
    r.boolean("isFirstNeckspeakerMain", m.isFirstNeckspeakerMain);
    r.enumeration("transmitterConnectionState", m.transmitterConnectionState);
    r.text("txNxpVersion", m.txNxpVersion);
    r.text("txSkyworksVersion", m.txSkyworksVersion);
    r.text("txDspVersion", m.txDspVersion);
    r.text("txHdmiVersion", m.txHdmiVersion);
    r.text("txBluetoothVersion", m.txBluetoothVersion);
    r.text("rxMcuVersion", m.rxMcuVersion);
    r.text("rxSkyworksVersion", m.rxSkyworksVersion);
    r.text("rxIntelligoVersion", m.rxIntelligoVersion);
    r.text("rx2ndMcuVersion", m.rx2ndMcuVersion);
    r.text("rx2ndSkyworksVersion", m.rx2ndSkyworksVersion);
    r.text("rx2ndIntelligoVersion", m.rx2ndIntelligoVersion);
    r.boolean("isNewFirmwareAvailable", m.isNewFirmwareAvailable);
    r.boolean("isNewFirmwareAvailableButtonVisible", m.isNewFirmwareAvailableButtonVisible);
    r.enumeration("bluetoothMode", m.bluetoothMode);
    r.boolean("cecOnOff", m.cecOnOff);
    r.number("usbAudioDelay", m.usbAudioDelay);
    r.number("hdmiAudioDelay", m.hdmiAudioDelay);
    r.number("tvAudioDelay", m.tvAudioDelay);
    r.enumeration("chatSelectorSetting", m.chatSelectorSetting);
    r.enumeration("currentChatSelector", m.currentChatSelector);
    r.boolean("underUsbBusReset", m.underUsbBusReset);
    r.boolean("neckspeakerUsbConnected", m.neckspeakerUsbConnected);
    r.enumeration("currentAudioChannel", m.currentAudioChannel);
    r.integer("numConnectedNeckSpeakers", m.numConnectedNeckSpeakers);
    r.boolean("btAutoConnect", m.btAutoConnect);
    r.text("txBluetoothAddress", m.txBluetoothAddress);
    r.color("leftPrimaryColor", m.leftPrimaryColor);
    r.color("rightPrimaryColor", m.rightPrimaryColor);
    r.number("opSoundLevel", m.opSoundLevel);
    r.boolean("powerOnSound", m.powerOnSound);
    r.integer("ledIndex", m.ledIndex);
    r.boolean("displayBothFrontRearEq", m.displayBothFrontRearEq);
    return m;
}

}  // namespace

nlohmann::ordered_json CorvaneModel::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    auto str = [&](const char* key, const QString& v) { j[key] = v.toStdString(); };
    auto enumMember = [&](const char* key, const auto& e) { j[key] = enumName(e).toStdString(); };
    str("uuid", uuid);
    str("subUuid", subUuid);
    str("name", name);
    enumMember("model", model);
    enumMember("communicationType", communicationType);
    enumMember("region", region);
    j["volume"] = volume;
    j["speakerBalance"] = speakerBalance;
    j["bassLevel"] = bassLevel;
    j["virtualSurround"] = virtualSurround;
    j["chatVolume"] = chatVolume;
    j["volumeBalance"] = volumeBalance;
    j["autoOff"] = autoOff;
    j["autoOffDuration"] = autoOffDuration;
    j["lighting"] = lighting;
    enumMember("selector", selector);
    j["soundModeEnable"] = nlohmann::ordered_json::array();
    for (bool b : soundModeEnable) j["soundModeEnable"].push_back(b);
    j["soundModeOrder"] = nlohmann::ordered_json::array();
    for (int64_t id : soundModeOrder) j["soundModeOrder"].push_back(id);
    j["batteryLevel"] = batteryLevel;
    j["micMute"] = micMute;
    j["neckspeakerConnected"] = neckspeakerConnected;
    j["firstNeckspeakerConnected"] = firstNeckspeakerConnected;
    j["secondNeckspeakerConnected"] = secondNeckspeakerConnected;
    j["isFirstNeckspeakerMain"] = isFirstNeckspeakerMain;
    enumMember("transmitterConnectionState", transmitterConnectionState);
    str("txNxpVersion", txNxpVersion);
    str("txSkyworksVersion", txSkyworksVersion);
    str("txDspVersion", txDspVersion);
    str("txHdmiVersion", txHdmiVersion);
    str("txBluetoothVersion", txBluetoothVersion);
    str("rxMcuVersion", rxMcuVersion);
    str("rxSkyworksVersion", rxSkyworksVersion);
    str("rxIntelligoVersion", rxIntelligoVersion);
    str("rx2ndMcuVersion", rx2ndMcuVersion);
    str("rx2ndSkyworksVersion", rx2ndSkyworksVersion);
    str("rx2ndIntelligoVersion", rx2ndIntelligoVersion);
    j["isNewFirmwareAvailable"] = isNewFirmwareAvailable;
    j["isNewFirmwareAvailableButtonVisible"] = isNewFirmwareAvailableButtonVisible;
    enumMember("bluetoothMode", bluetoothMode);
    j["cecOnOff"] = cecOnOff;
    j["usbAudioDelay"] = usbAudioDelay;
    j["hdmiAudioDelay"] = hdmiAudioDelay;
    j["tvAudioDelay"] = tvAudioDelay;
    enumMember("chatSelectorSetting", chatSelectorSetting);
    enumMember("currentChatSelector", currentChatSelector);
    j["underUsbBusReset"] = underUsbBusReset;
    j["neckspeakerUsbConnected"] = neckspeakerUsbConnected;
    enumMember("currentAudioChannel", currentAudioChannel);
    j["numConnectedNeckSpeakers"] = numConnectedNeckSpeakers;
    j["btAutoConnect"] = btAutoConnect;
    str("txBluetoothAddress", txBluetoothAddress);
    j["leftPrimaryColor"] = leftPrimaryColor.toArgb();
    j["rightPrimaryColor"] = rightPrimaryColor.toArgb();
    j["opSoundLevel"] = opSoundLevel;
    j["powerOnSound"] = powerOnSound;
    j["ledIndex"] = ledIndex;
    j["displayBothFrontRearEq"] = displayBothFrontRearEq;
    return j;
}

CorvaneModel CorvaneModel::fromJson(const nlohmann::ordered_json& json) {
    return readModel(json);
}

CorvaneModel CorvaneModel::fromJson(const nlohmann::json& json) {
    return readModel(json);
}

const std::vector<const char*>& corvaneModelJsonKeys() {
    static const std::vector<const char*> keys = {
        "uuid", "subUuid", "name", "model", "communicationType", "region", "volume", "speakerBalance",
        "bassLevel", "virtualSurround", "chatVolume", "volumeBalance", "autoOff", "autoOffDuration", "lighting",
        "selector", "soundModeEnable", "soundModeOrder", "batteryLevel", "micMute", "neckspeakerConnected",
        "firstNeckspeakerConnected", "secondNeckspeakerConnected", "isFirstNeckspeakerMain",
        "transmitterConnectionState", "txNxpVersion", "txSkyworksVersion", "txDspVersion", "txHdmiVersion",
        "txBluetoothVersion", "rxMcuVersion", "rxSkyworksVersion", "rxIntelligoVersion", "rx2ndMcuVersion",
        "rx2ndSkyworksVersion", "rx2ndIntelligoVersion", "isNewFirmwareAvailable",
        "isNewFirmwareAvailableButtonVisible", "bluetoothMode", "cecOnOff", "usbAudioDelay", "hdmiAudioDelay",
        "tvAudioDelay", "chatSelectorSetting", "currentChatSelector", "underUsbBusReset", "neckspeakerUsbConnected",
        "currentAudioChannel", "numConnectedNeckSpeakers", "btAutoConnect", "txBluetoothAddress",
        "leftPrimaryColor", "rightPrimaryColor", "opSoundLevel", "powerOnSound", "ledIndex",
        "displayBothFrontRearEq"};
    return keys;
}
