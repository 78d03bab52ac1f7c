#include "model/device_settings.h"

bool device_settings::offeredBy(uint32_t gates, const CorvaneModel& record) {
    if (gates == 0) return true;
    for (unsigned k = 0; k < 32; ++k)
        if ((gates & (uint32_t{1} << k)) &&
            DeviceFeatureConfig::isFeatureSupported(record, static_cast<DeviceFeatureKind>(k)))
            return true;
    return false;
}

bool DeviceSwitch::offered(const CorvaneModel& record) const { return device_settings::offeredBy(gates, record); }

bool DeviceValue::offered(const CorvaneModel& record) const { return device_settings::offeredBy(gates, record); }

namespace {
using namespace device_settings;
// The entries' byte rules agree with the enums' meaning.
static_assert(chatSelectorFromStatusByte(0) == static_cast<int>(ChatSelector::usbChat) &&
              chatSelectorFromStatusByte(1) == static_cast<int>(ChatSelector::bluetooth) &&
              chatSelectorFromStatusByte(2) == static_cast<int>(ChatSelector::none));
static_assert(selectorOfByte(1) == static_cast<int>(Selector::hdmi) && selectorOfByte(2) == static_cast<int>(Selector::tv) &&
              selectorOfByte(3) == static_cast<int>(Selector::bluetooth) && selectorOfByte(4) == static_cast<int>(Selector::usb));

// No two entries share a request byte; no two on/off entries a record field; entries sharing a request
// share its reply and its rule of when it goes.
constexpr bool entriesDistinct() {
    for (size_t i = 0; i < switches.size(); ++i) {
        for (size_t j = i + 1; j < switches.size(); ++j)
            if (switches[i]->request == switches[j]->request || switches[i]->field == switches[j]->field) return false;
        for (const DeviceValue* v : values)
            if (setBy(*v, static_cast<int>(switches[i]->request))) return false;
    }
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t j = i + 1; j < values.size(); ++j) {
            const DeviceValue& a = *values[i];
            const DeviceValue& b = *values[j];
            if (!setBy(a, static_cast<int>(b.request)) || !setBy(b, static_cast<int>(a.request))) continue;
            if (a.requestIndex == b.requestIndex || a.response != b.response || a.send != b.send ||
                a.extra != b.extra)
                return false;
        }
    return true;
}
static_assert(entriesDistinct(), "each setting needs its own request byte, and each on/off setting its own field");
static_assert(initialBitsFree(switches, values),
              "an entry's initial-information bits lie outside bytes 4..41 or overlap bits already read");
// A value setting is reported by a status or by a notification, not by both; rounding steps are positive.
constexpr bool reportsWellFormed() {
    for (const DeviceValue* v : values)
        if ((v->statusId >= 0 && v->notification >= 0) || v->step < 1 || v->requestIndex < 0) return false;
    return true;
}
static_assert(reportsWellFormed(), "a value setting reported twice over, or with a step or request byte below 0");
}  // namespace
