#include "model/corvane_model.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <functional>

namespace {

// Equal numbers (0.0 == -0.0) or the identical bit pattern (a NaN equals itself only then).
bool sameDouble(double a, double b) {
    return a == b || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool sameDoubles(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameDouble(a[i], b[i])) return false;
    return true;
}

class Hasher {
public:
    void add(size_t h) { _h ^= h + 0x9e3779b97f4a7c15ULL + (_h << 6) + (_h >> 2); }
    void add(const QString& s) { add(qHash(s)); }
    void add(bool b) { add(static_cast<size_t>(b ? 1231 : 1237)); }
    void add(int64_t v) { add(std::hash<int64_t>{}(v)); }
    void add(double d) {
        if (d == 0.0) d = 0.0;  // -0.0 equals 0.0, so it must hash alike
        add(std::hash<uint64_t>{}(std::bit_cast<uint64_t>(d)));
    }
    template <class E>
        requires std::is_enum_v<E>
    void add(E e) {
        add(static_cast<size_t>(e) * 31 + 7);
    }
    void add(const void* p) { add(std::hash<const void*>{}(p)); }
    void add(const CorvaneColor& c) {
        add(c.alpha);
        add(c.red);
        add(c.green);
        add(c.blue);
    }
    template <class T>
    void addList(const std::vector<T>& list) {
        add(list.size());
        for (const auto& e : list) add(static_cast<T>(e));
    }
    size_t result() const { return _h; }

private:
    size_t _h = 0x436f7276616e65ULL;
};

QString text(const QString& s) { return s; }
QString text(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
QString text(int64_t v) { return QString::number(v); }

// Shortest decimal that reads back as the same value, always with a point and a digit after it.
QString text(double d) {
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Fixed notation keeps the point for every magnitude (1e16 reads "10000000000000000.0").
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    QString s = QString::fromLatin1(buf, static_cast<qsizetype>(res.ptr - buf));
    if (!s.contains(QLatin1Char('.'))) s += QStringLiteral(".0");
    return s;
}

template <class E>
    requires std::is_enum_v<E>
QString text(E e) {
    return enumToString(e);
}

QString text(const CorvaneColor& c) { return c.toString(); }
QString text(const SoundModePtr& m) { return m ? m->toString() : QStringLiteral("null"); }
QString text(const CustomEqPtr& e) { return e ? e->toString() : QStringLiteral("null"); }
QString text(const std::shared_ptr<CorvaneDevice>& d) {
    if (!d) return QStringLiteral("null");
    return QStringLiteral("Instance of 'CorvaneDevice'(0x%1)")
        .arg(reinterpret_cast<quintptr>(d.get()), 0, 16);
}

template <class T>
QString text(const std::vector<T>& list) {
    QString s = QStringLiteral("[");
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) s += QStringLiteral(", ");
        s += text(static_cast<const T&>(list[i]));
    }
    return s + QLatin1Char(']');
}

QString text(const std::vector<bool>& list) {
    QString s = QStringLiteral("[");
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) s += QStringLiteral(", ");
        s += text(static_cast<bool>(list[i]));
    }
    return s + QLatin1Char(']');
}

}  // namespace

CorvaneModelPtr CorvaneModel::updateCustomEq(std::vector<CustomEqPtr> presets) const {
    auto next = std::make_shared<CorvaneModel>(*this);
    next->customEq = std::move(presets);
    return next;
}

CorvaneModelPtr CorvaneModel::updatePrimaryColorSetting(int64_t index, Side side, double level) const {
    auto next = std::make_shared<CorvaneModel>(*this);
    const auto pos = static_cast<size_t>(enumIndex(side));
    if (index >= 0 && static_cast<uint64_t>(index) < next->primaryColorSettings.size()) {
        auto& pair = next->primaryColorSettings[static_cast<size_t>(index)];
        if (pos < pair.size()) pair[pos] = level;
    }
    next->ledIndex = index;
    return next;
}

SoundModePtr CorvaneModel::getSoundMode(int64_t id) const {
    const auto modes = SoundModeFactory::createForModel(enumName(model), region == Region::duskmire);
    for (const auto& m : modes)
        if (m->value == id) return m;
    return modes.front();
}

bool CorvaneModel::operator==(const CorvaneModel& o) const {
    if (this == &o) return true;
    return uuid == o.uuid && subUuid == o.subUuid && name == o.name && model == o.model &&
           communicationType == o.communicationType && region == o.region && soundMode == o.soundMode &&
           sameDouble(volume, o.volume) && sameDouble(speakerBalance, o.speakerBalance) &&
           sameDouble(bassLevel, o.bassLevel) && virtualSurround == o.virtualSurround &&
           sameDouble(chatVolume, o.chatVolume) && sameDouble(volumeBalance, o.volumeBalance) &&
           autoOff == o.autoOff && sameDouble(autoOffDuration, o.autoOffDuration) && lighting == o.lighting &&
           selector == o.selector && customEq == o.customEq && soundModeEnable == o.soundModeEnable &&
           soundModeOrder == o.soundModeOrder && batteryLevel == o.batteryLevel && micMute == o.micMute &&
           neckspeakerConnected == o.neckspeakerConnected &&
           firstNeckspeakerConnected == o.firstNeckspeakerConnected &&
           secondNeckspeakerConnected == o.secondNeckspeakerConnected &&
           isFirstNeckspeakerMain == o.isFirstNeckspeakerMain &&
           transmitterConnectionState == o.transmitterConnectionState && corvaneDevice == o.corvaneDevice &&
           txNxpVersion == o.txNxpVersion && txSkyworksVersion == o.txSkyworksVersion &&
           txDspVersion == o.txDspVersion && txHdmiVersion == o.txHdmiVersion &&
           txBluetoothVersion == o.txBluetoothVersion && rxMcuVersion == o.rxMcuVersion &&
           rxSkyworksVersion == o.rxSkyworksVersion && rxIntelligoVersion == o.rxIntelligoVersion &&
           rx2ndMcuVersion == o.rx2ndMcuVersion && rx2ndSkyworksVersion == o.rx2ndSkyworksVersion &&
           rx2ndIntelligoVersion == o.rx2ndIntelligoVersion && isNewFirmwareAvailable == o.isNewFirmwareAvailable &&
           isNewFirmwareAvailableButtonVisible == o.isNewFirmwareAvailableButtonVisible &&
           bluetoothMode == o.bluetoothMode && cecOnOff == o.cecOnOff && sameDouble(usbAudioDelay, o.usbAudioDelay) &&
           sameDouble(hdmiAudioDelay, o.hdmiAudioDelay) && sameDouble(tvAudioDelay, o.tvAudioDelay) &&
           chatSelectorSetting == o.chatSelectorSetting && currentChatSelector == o.currentChatSelector &&
           underUsbBusReset == o.underUsbBusReset && neckspeakerUsbConnected == o.neckspeakerUsbConnected &&
           currentAudioChannel == o.currentAudioChannel && numConnectedNeckSpeakers == o.numConnectedNeckSpeakers &&
           btAutoConnect == o.btAutoConnect && txBluetoothAddress == o.txBluetoothAddress &&
           leftPrimaryColor == o.leftPrimaryColor && rightPrimaryColor == o.rightPrimaryColor &&
           sameDouble(opSoundLevel, o.opSoundLevel) && powerOnSound == o.powerOnSound && ledIndex == o.ledIndex &&
           displayBothFrontRearEq == o.displayBothFrontRearEq &&
           std::equal(primaryColorSettings.begin(), primaryColorSettings.end(), o.primaryColorSettings.begin(),
                      o.primaryColorSettings.end(), sameDoubles);
}

size_t CorvaneModel::hash() const {
    Hasher h;
    h.add(uuid);
    h.add(subUuid);
    h.add(name);
    h.add(model);
    h.add(communicationType);
    h.add(region);
    h.add(static_cast<const void*>(soundMode.get()));
    h.add(volume);
    h.add(speakerBalance);
    h.add(bassLevel);
    h.add(virtualSurround);
    h.add(chatVolume);
    h.add(volumeBalance);
    h.add(autoOff);
    h.add(autoOffDuration);
    h.add(lighting);
    h.add(selector);
    h.add(customEq.size());
    for (const auto& e : customEq) h.add(static_cast<const void*>(e.get()));
    h.addList(soundModeEnable);
    h.addList(soundModeOrder);
    h.add(batteryLevel);
    h.add(micMute);
    h.add(neckspeakerConnected);
    h.add(firstNeckspeakerConnected);
    h.add(secondNeckspeakerConnected);
    h.add(isFirstNeckspeakerMain);
    h.add(transmitterConnectionState);
    h.add(static_cast<const void*>(corvaneDevice.get()));
    for (const QString* s : {&txNxpVersion, &txSkyworksVersion, &txDspVersion, &txHdmiVersion, &txBluetoothVersion,
                             &rxMcuVersion, &rxSkyworksVersion, &rxIntelligoVersion, &rx2ndMcuVersion,
                             &rx2ndSkyworksVersion, &rx2ndIntelligoVersion})
        h.add(*s);
    h.add(isNewFirmwareAvailable);
    h.add(isNewFirmwareAvailableButtonVisible);
    h.add(bluetoothMode);
    h.add(cecOnOff);
    h.add(usbAudioDelay);
    h.add(hdmiAudioDelay);
    h.add(tvAudioDelay);
    h.add(chatSelectorSetting);
    h.add(currentChatSelector);
    h.add(underUsbBusReset);
    h.add(neckspeakerUsbConnected);
    h.add(currentAudioChannel);
    h.add(numConnectedNeckSpeakers);
    h.add(btAutoConnect);
    h.add(txBluetoothAddress);
    h.add(leftPrimaryColor);
    h.add(rightPrimaryColor);
    h.add(opSoundLevel);
    h.add(powerOnSound);
    h.add(ledIndex);
    h.add(displayBothFrontRearEq);
    h.add(primaryColorSettings.size());
    for (const auto& pair : primaryColorSettings) h.addList(pair);
    return h.result();
}

QString CorvaneModel::toString() const {
    QString s = QStringLiteral("CorvaneModel(");
    bool first = true;
    auto field = [&](const char* label, const QString& value) {
        if (!first) s += QStringLiteral(", ");
        first = false;
        s += QLatin1String(label) + QStringLiteral(": ") + value;
    };
#define CORVANE_FIELD(f) field(#f, text(f))
    CORVANE_FIELD(uuid);
    CORVANE_FIELD(subUuid);
    CORVANE_FIELD(name);
    CORVANE_FIELD(model);
    CORVANE_FIELD(communicationType);
    CORVANE_FIELD(region);
    CORVANE_FIELD(soundMode);
    CORVANE_FIELD(volume);
    CORVANE_FIELD(speakerBalance);
    CORVANE_FIELD(bassLevel);
    CORVANE_FIELD(virtualSurround);
    CORVANE_FIELD(chatVolume);
    CORVANE_FIELD(volumeBalance);
    CORVANE_FIELD(autoOff);
    CORVANE_FIELD(autoOffDuration);
    CORVANE_FIELD(lighting);
    CORVANE_FIELD(selector);
    CORVANE_FIELD(customEq);
    CORVANE_FIELD(soundModeEnable);
    CORVANE_FIELD(soundModeOrder);
    CORVANE_FIELD(batteryLevel);
    CORVANE_FIELD(micMute);
    CORVANE_FIELD(neckspeakerConnected);
    CORVANE_FIELD(firstNeckspeakerConnected);
    CORVANE_FIELD(secondNeckspeakerConnected);
    CORVANE_FIELD(isFirstNeckspeakerMain);
    CORVANE_FIELD(transmitterConnectionState);
    CORVANE_FIELD(corvaneDevice);
    CORVANE_FIELD(txNxpVersion);
    CORVANE_FIELD(txSkyworksVersion);
    CORVANE_FIELD(txDspVersion);
    CORVANE_FIELD(txHdmiVersion);
    CORVANE_FIELD(txBluetoothVersion);
    CORVANE_FIELD(rxMcuVersion);
    CORVANE_FIELD(rxSkyworksVersion);
    CORVANE_FIELD(rxIntelligoVersion);
    CORVANE_FIELD(rx2ndMcuVersion);
    CORVANE_FIELD(rx2ndSkyworksVersion);
    CORVANE_FIELD(rx2ndIntelligoVersion);
    CORVANE_FIELD(isNewFirmwareAvailable);
    CORVANE_FIELD(isNewFirmwareAvailableButtonVisible);
    CORVANE_FIELD(bluetoothMode);
    CORVANE_FIELD(cecOnOff);
    CORVANE_FIELD(usbAudioDelay);
    CORVANE_FIELD(hdmiAudioDelay);
    CORVANE_FIELD(tvAudioDelay);
    CORVANE_FIELD(chatSelectorSetting);
    CORVANE_FIELD(currentChatSelector);
    CORVANE_FIELD(underUsbBusReset);
    CORVANE_FIELD(neckspeakerUsbConnected);
    CORVANE_FIELD(currentAudioChannel);
    CORVANE_FIELD(numConnectedNeckSpeakers);
    CORVANE_FIELD(btAutoConnect);
    CORVANE_FIELD(txBluetoothAddress);
    CORVANE_FIELD(leftPrimaryColor);
    CORVANE_FIELD(rightPrimaryColor);
    CORVANE_FIELD(opSoundLevel);
    CORVANE_FIELD(powerOnSound);
    CORVANE_FIELD(ledIndex);
    CORVANE_FIELD(displayBothFrontRearEq);
    CORVANE_FIELD(primaryColorSettings);
#undef CORVANE_FIELD
    return s + QLatin1Char(')');
}
