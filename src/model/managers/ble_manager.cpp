/*
 * Pairing is one call through a replaceable channel function, and whether that call throws decides
 * the result passed to the callback.
 */
#include "model/managers/ble_manager.h"

#include <exception>

#include "platform/corvane_error.h"
#include "platform/logger.h"

namespace {
// Throws rather than returns, because a normal return would be taken as a successful pairing.
void noNativeSide(const QString& method, const QVariantMap&) {
    throw CorvaneError(QStringLiteral("No implementation found for method %1 on channel %2")
                           .arg(method, QLatin1String(BleManager::channelName)));
}
}  // namespace

BleManager::BleManager() : _channel(noNativeSide) {}

void BleManager::setNativeChannel(NativeChannel channel) { _channel = channel ? std::move(channel) : noNativeSide; }

void BleManager::startCompanionDevicePairingAndroidOnly(const std::function<void(bool)>& callback) {
    try {
        _channel(QStringLiteral("start_companion_device_pairing"), QVariantMap());
    } catch (const std::exception& e) {
        logger().error(QStringLiteral("Companion device pairing failed: ") + QString::fromUtf8(e.what()));
        if (callback) callback(false);
        return;
    }
    // Called outside the try, so an exception from the callback itself is not reported as a
    // pairing failure.
    if (callback) callback(true);
}
