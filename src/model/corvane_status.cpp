#include "model/corvane_status.h"

#include <algorithm>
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
CorvaneStatusPtr soundModeDetail(Bytes b) {
    return std::make_shared<const CorvaneStatusSoundModeDetail>(std::vector<uint8_t>(b.begin(), b.end()));
}

// The kinds outside the device-setting table; the settings bring their own ids.
struct FixedKind {
    int id;
    Build build;
};
constexpr FixedKind kFixedKinds[] = {
    {0x50, soundCustom<1>},
    {0x51, soundCustom<2>},
    {0x52, soundCustom<3>},
    {0x53, soundModeDetail},
    {0x54, soundCustomName<1>},
    {0x55, soundCustomName<2>},
    {0x56, soundCustomName<3>},
    {0x57, valueStatus<UpdateFlashedProgress, 0x57>},
};

// Every status id once, over the fixed kinds and the table's entries.
constexpr auto allStatusIds() {
    constexpr size_t reported = std::ranges::count_if(device_settings::values, [](auto* v) { return v->statusId >= 0; });
    std::array<int, std::size(kFixedKinds) + device_settings::switches.size() + reported> ids{};
    size_t n = 0;
    for (const FixedKind& k : kFixedKinds) ids[n++] = k.id;
    for (const DeviceSwitch* s : device_settings::switches) ids[n++] = s->statusId;
    for (const DeviceValue* v : device_settings::values)
        if (v->statusId >= 0) ids[n++] = v->statusId;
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
            if (v->statusId >= 0) t[v->statusId] = [v](Bytes b) -> CorvaneStatusPtr {
                return std::make_shared<const CorvaneStatusSetting>(*v, v->fromStatusByte(firstByte(v->statusId, b)));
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
QString CorvaneStatusSetting::toString() const {
    return QStringLiteral("CorvaneStatusSetting(%1: %2)").arg(QLatin1String(setting.key)).arg(value);
}

#define CORVANE_VALUE_STATUS_TEXT(Name) \
    QString Name::toString() const { return QStringLiteral(#Name "(%1)").arg(value); }
CORVANE_VALUE_STATUS_TEXT(UpdateFlashedProgress)
#undef CORVANE_VALUE_STATUS_TEXT

#define CORVANE_STATUS_ACCEPT(Name) \
    void Name::accept(CorvaneStatusVisitor& visitor) const { visitor.visit(*this); }
CORVANE_STATUS_ACCEPT(CorvaneStatusSoundCustom)
CORVANE_STATUS_ACCEPT(CorvaneStatusSoundModeDetail)
CORVANE_STATUS_ACCEPT(CorvaneStatusSoundCustomName)
CORVANE_STATUS_ACCEPT(CorvaneStatusSetting)
CORVANE_STATUS_ACCEPT(CorvaneStatusSwitch)
CORVANE_STATUS_ACCEPT(UpdateFlashedProgress)
#undef CORVANE_STATUS_ACCEPT
