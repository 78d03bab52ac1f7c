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
// The entry's byte rules agree with the enum's own conversions.
static_assert(device_settings::chatSelectorFromStatusByte(0) == static_cast<int>(ChatSelector::usbChat) &&
              device_settings::chatSelectorFromStatusByte(1) == static_cast<int>(ChatSelector::bluetooth) &&
              device_settings::chatSelectorFromStatusByte(2) == static_cast<int>(ChatSelector::none));
}  // namespace

namespace {
// No two entries share a request code; no two on/off entries a record field.
constexpr bool entriesDistinct() {
    using namespace device_settings;
    for (size_t i = 0; i < switches.size(); ++i) {
        for (size_t j = i + 1; j < switches.size(); ++j)
            if (switches[i]->request == switches[j]->request || switches[i]->field == switches[j]->field) return false;
        for (const DeviceValue* v : values)
            if (switches[i]->request == v->request) return false;
    }
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t j = i + 1; j < values.size(); ++j)
            if (values[i]->request == values[j]->request) return false;
    return true;
}
static_assert(entriesDistinct(), "each setting needs its own request, and each on/off setting its own field");
static_assert(device_settings::initialBitsFree(device_settings::switches, device_settings::values),
              "an entry's initial-information bits lie outside bytes 4..41 or overlap bits already read");
// Every value setting offers a choice at least.
constexpr bool choicesGiven() {
    for (const DeviceValue* v : device_settings::values)
        if (v->choices.empty()) return false;
    return true;
}
static_assert(choicesGiven(), "a value setting without choices");
}  // namespace
