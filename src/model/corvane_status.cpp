#include "model/corvane_status.h"

#include <array>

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

using Bytes = std::span<const uint8_t>;
using Build = CorvaneStatusPtr (*)(Bytes);

template <class T, int Id>
CorvaneStatusPtr valueStatus(Bytes bytes) {
    return std::make_shared<const T>(firstByte(Id, bytes));
}
template <int No>
CorvaneStatusPtr soundCustom(Bytes b) {
    return std::make_shared<const CorvaneStatusSoundCustom>(No, std::vector<uint8_t>(b.begin(), b.end()));
}
template <int No>
CorvaneStatusPtr soundCustomName(Bytes) {
    return std::make_shared<const CorvaneStatusSoundCustomName>(No);
}
CorvaneStatusPtr audioChannel(Bytes b) { return CorvaneStatusAudioChannel::fromValue(firstByte(0x10, b)); }
CorvaneStatusPtr soundModeDetail(Bytes b) {
    return std::make_shared<const CorvaneStatusSoundModeDetail>(std::vector<uint8_t>(b.begin(), b.end()));
}
CorvaneStatusPtr bluetoothMode(Bytes b) { return CorvaneStatusBluetoothMode::fromValue(firstByte(0x87, b)); }
CorvaneStatusPtr opSoundLevel(Bytes b) {
    const int v = firstByte(0x8B, b);
    return std::make_shared<const CorvaneStatusOPSoundLevel>(v == 0 || v > 4 ? 4 : v);
}

// The kinds outside the device-setting table; the on/off settings bring their own ids.
struct FixedKind {
    int id;
    Build build;
};
constexpr FixedKind kFixedKinds[] = {
    {0x10, audioChannel},
    {0x50, soundCustom<1>},
    {0x51, soundCustom<2>},
    {0x52, soundCustom<3>},
    {0x53, soundModeDetail},
    {0x54, soundCustomName<1>},
    {0x55, soundCustomName<2>},
    {0x56, soundCustomName<3>},
    {0x57, valueStatus<UpdateFlashedProgress, 0x57>},
    {0x81, valueStatus<CorvaneStatusAutoOff, 0x81>},
    {0x84, valueStatus<CorvaneStatusAudioDelayUsb, 0x84>},
    {0x85, valueStatus<CorvaneStatusAudioDelayHdmi, 0x85>},
    {0x86, valueStatus<CorvaneStatusAudioDelayTv, 0x86>},
    {0x87, bluetoothMode},
    {0x8B, opSoundLevel},
    {0x8C, valueStatus<CorvaneStatusPrimaryColorIndex, 0x8C>},
};

// Every status id once, over the fixed kinds and the table's entries.
constexpr auto allStatusIds() {
    std::array<int, std::size(kFixedKinds) + device_settings::switches.size() + device_settings::values.size()> ids{};
    size_t n = 0;
    for (const FixedKind& k : kFixedKinds) ids[n++] = k.id;
    for (const DeviceSwitch* s : device_settings::switches) ids[n++] = s->statusId;
    for (const DeviceValue* v : device_settings::values) ids[n++] = v->statusId;
    return ids;
}
static_assert(device_settings::distinctBytes(allStatusIds()), "a status id is taken twice (or is no byte)");

}  // namespace

const std::map<int, CorvaneStatus::Constructor>& CorvaneStatus::_constructors() {
    static const std::map<int, Constructor> table = [] {
        std::map<int, Constructor> t;
        for (const FixedKind& k : kFixedKinds) t[k.id] = k.build;
        for (const DeviceSwitch* s : device_settings::switches)
            t[s->statusId] = [s](Bytes b) -> CorvaneStatusPtr {
                return std::make_shared<const CorvaneStatusSwitch>(*s, s->fromStatus(firstByte(s->statusId, b)));
            };
        for (const DeviceValue* v : device_settings::values)
            t[v->statusId] = [v](Bytes b) -> CorvaneStatusPtr {
                return std::make_shared<const CorvaneStatusSetting>(*v, v->fromStatus(firstByte(v->statusId, b)));
            };
        return t;
    }();
    return table;
}

const std::vector<int>& CorvaneStatus::ids() {
    static const std::vector<int> all = [] {
        std::vector<int> v;
        for (const auto& entry : _constructors()) v.push_back(entry.first);
        return v;
    }();
    return all;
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
QString CorvaneStatusSetting::toString() const {
    return QStringLiteral("CorvaneStatusSetting(%1: %2)").arg(QLatin1String(setting.key)).arg(value);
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

#define CORVANE_STATUS_ACCEPT(Name) \
    void Name::accept(CorvaneStatusVisitor& visitor) const { visitor.visit(*this); }
CORVANE_STATUS_ACCEPT(CorvaneStatusAudioChannel)
CORVANE_STATUS_ACCEPT(CorvaneStatusSoundCustom)
CORVANE_STATUS_ACCEPT(CorvaneStatusSoundModeDetail)
CORVANE_STATUS_ACCEPT(CorvaneStatusSoundCustomName)
CORVANE_STATUS_ACCEPT(CorvaneStatusBluetoothMode)
CORVANE_STATUS_ACCEPT(CorvaneStatusSetting)
CORVANE_STATUS_ACCEPT(CorvaneStatusSwitch)
CORVANE_STATUS_ACCEPT(UpdateFlashedProgress)
CORVANE_STATUS_ACCEPT(CorvaneStatusAutoOff)
CORVANE_STATUS_ACCEPT(CorvaneStatusAudioDelayUsb)
CORVANE_STATUS_ACCEPT(CorvaneStatusAudioDelayHdmi)
CORVANE_STATUS_ACCEPT(CorvaneStatusAudioDelayTv)
CORVANE_STATUS_ACCEPT(CorvaneStatusOPSoundLevel)
CORVANE_STATUS_ACCEPT(CorvaneStatusPrimaryColorIndex)
#undef CORVANE_STATUS_ACCEPT
