#include "model/corvane_status.h"

#include "model/device_settings.h"

namespace {

// The first value byte; a status that needs one and has none is refused.
int firstByte(int id, std::span<const uint8_t> bytes) {
    if (bytes.empty())
        throw CorvaneRangeError(QStringLiteral("Status 0x%1 has no value byte").arg(id, 2, 16, QLatin1Char('0')));
    return bytes[0];
}

QString bytesText(const std::vector<uint8_t>& list) {
    QString s = QStringLiteral("[");
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) s += QStringLiteral(", ");
        s += QString::number(list[i]);
    }
    return s + QLatin1Char(']');
}

template <class T>
CorvaneStatusPtr valueStatus(int id, std::span<const uint8_t> bytes) {
    return std::make_shared<const T>(firstByte(id, bytes));
}

}  // namespace

const std::map<int, CorvaneStatus::Constructor>& CorvaneStatus::_constructors() {
    using Bytes = std::span<const uint8_t>;
    static const std::map<int, Constructor> table = [] {
        std::map<int, Constructor> t;
        t[0x10] = [](Bytes b) -> CorvaneStatusPtr { return CorvaneStatusAudioChannel::fromValue(firstByte(0x10, b)); };
        for (int n = 1; n <= 3; ++n) {
            t[0x4F + n] = [n](Bytes b) -> CorvaneStatusPtr {
                return std::make_shared<const CorvaneStatusSoundCustom>(n, std::vector<uint8_t>(b.begin(), b.end()));
            };
            t[0x53 + n] = [n](Bytes) -> CorvaneStatusPtr { return std::make_shared<const CorvaneStatusSoundCustomName>(n); };
        }
        t[0x53] = [](Bytes b) -> CorvaneStatusPtr {
            return std::make_shared<const CorvaneStatusSoundModeDetail>(std::vector<uint8_t>(b.begin(), b.end()));
        };
        t[0x57] = [](Bytes b) { return valueStatus<UpdateFlashedProgress>(0x57, b); };
        for (const DeviceSwitch* s : device_settings::switches)
            t[s->statusId] = [s](Bytes b) -> CorvaneStatusPtr {
                return std::make_shared<const CorvaneStatusSwitch>(*s, s->fromStatus(firstByte(s->statusId, b)));
            };
        t[0x81] = [](Bytes b) { return valueStatus<CorvaneStatusAutoOff>(0x81, b); };
        t[0x84] = [](Bytes b) { return valueStatus<CorvaneStatusAudioDelayUsb>(0x84, b); };
        t[0x85] = [](Bytes b) { return valueStatus<CorvaneStatusAudioDelayHdmi>(0x85, b); };
        t[0x86] = [](Bytes b) { return valueStatus<CorvaneStatusAudioDelayTv>(0x86, b); };
        t[0x87] = [](Bytes b) -> CorvaneStatusPtr { return CorvaneStatusBluetoothMode::fromValue(firstByte(0x87, b)); };
        t[0x88] = [](Bytes b) -> CorvaneStatusPtr { return CorvaneStatusChatSelector::fromValue(firstByte(0x88, b)); };
        t[0x8B] = [](Bytes b) -> CorvaneStatusPtr {
            const int v = firstByte(0x8B, b);
            return std::make_shared<const CorvaneStatusOPSoundLevel>(v == 0 || v > 4 ? 4 : v);
        };
        t[0x8C] = [](Bytes b) { return valueStatus<CorvaneStatusPrimaryColorIndex>(0x8C, b); };
        return t;
    }();
    return table;
}

CorvaneStatusPtr CorvaneStatus::build(int id, std::span<const uint8_t> valueBytes) {
    const auto& table = _constructors();
    const auto it = table.find(id);
    if (it == table.end()) throw CorvaneArgumentError(QStringLiteral("Invalid ID: %1").arg(id));
    return it->second(valueBytes);
}

std::shared_ptr<const CorvaneStatusAudioChannel> CorvaneStatusAudioChannel::fromValue(int v) {
    return std::make_shared<const CorvaneStatusAudioChannel>(audioChannelFromByte(v));
}

std::shared_ptr<const CorvaneStatusBluetoothMode> CorvaneStatusBluetoothMode::fromValue(int v) {
    return std::make_shared<const CorvaneStatusBluetoothMode>(bluetoothModeFromByte(v));
}

std::shared_ptr<const CorvaneStatusChatSelector> CorvaneStatusChatSelector::fromValue(int v) {
    return std::make_shared<const CorvaneStatusChatSelector>(chatSelectorFromStatus(v));
}

QString CorvaneStatusAudioChannel::toString() const {
    return QStringLiteral("CorvaneStatusAudioChannel(%1)").arg(enumToString(channel));
}
QString CorvaneStatusSoundCustom::toString() const {
    return QStringLiteral("CorvaneStatusSoundCustom(no: %1, list: %2)").arg(no).arg(bytesText(list));
}
QString CorvaneStatusSoundModeDetail::toString() const {
    return QStringLiteral("CorvaneStatusSoundModeDetail(list: %1)").arg(bytesText(list));
}
QString CorvaneStatusSoundCustomName::toString() const {
    return QStringLiteral("CorvaneStatusSoundCustomName(no: %1)").arg(no);
}
QString CorvaneStatusSwitch::toString() const {
    return QStringLiteral("CorvaneStatusSwitch(%1: %2)")
        .arg(QLatin1String(setting.key), on ? QStringLiteral("on") : QStringLiteral("off"));
}
QString CorvaneStatusBluetoothMode::toString() const {
    return QStringLiteral("CorvaneStatusBluetoothMode(%1)").arg(enumToString(mode));
}
QString CorvaneStatusChatSelector::toString() const {
    return QStringLiteral("CorvaneStatusChatSelector(%1)").arg(enumToString(selector));
}

#define CORVANE_VALUE_STATUS_TEXT(Name) \
    QString Name::toString() const { return QStringLiteral(#Name "(%1)").arg(value); }
CORVANE_VALUE_STATUS_TEXT(UpdateFlashedProgress)
CORVANE_VALUE_STATUS_TEXT(CorvaneStatusAutoOff)
CORVANE_VALUE_STATUS_TEXT(CorvaneStatusAudioDelayUsb)
CORVANE_VALUE_STATUS_TEXT(CorvaneStatusAudioDelayHdmi)
CORVANE_VALUE_STATUS_TEXT(CorvaneStatusAudioDelayTv)
CORVANE_VALUE_STATUS_TEXT(CorvaneStatusOPSoundLevel)
CORVANE_VALUE_STATUS_TEXT(CorvaneStatusPrimaryColorIndex)
#undef CORVANE_VALUE_STATUS_TEXT
