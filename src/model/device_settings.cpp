#include "model/device_settings.h"

bool DeviceSwitch::offered(const CorvaneModel& record) const {
    if (gates == 0) return true;
    for (unsigned k = 0; k < 32; ++k)
        if ((gates & (uint32_t{1} << k)) &&
            DeviceFeatureConfig::isFeatureSupported(record, static_cast<DeviceFeatureKind>(k)))
            return true;
    return false;
}

namespace {
// Two entries never share a status id, a request code or a record field.
constexpr bool entriesDistinct() {
    const auto& all = device_settings::switches;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if (all[i]->statusId == all[j]->statusId || all[i]->request == all[j]->request ||
                all[i]->field == all[j]->field)
                return false;
    return true;
}
static_assert(entriesDistinct(), "each on/off setting needs its own status id, request and record field");
}  // namespace
