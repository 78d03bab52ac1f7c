#pragma once
// Bluetooth helpers of the phone builds. On this platform nothing is subscribed, no native side answers the
// application's Bluetooth channel, and nothing registers the manager as a lifecycle observer.
#include <functional>
#include <vector>

#include <QString>
#include <QVariantMap>

// A subscription to a Bluetooth characteristic (phone builds only; never created here).
class UuidSubscription {};

class BleManager {
public:
    // The channel to native code: invokes a method with its arguments; throws when the invocation fails.
    using NativeChannel = std::function<void(const QString& method, const QVariantMap& arguments)>;
    static constexpr const char* channelName = "corvane_engine/bluetooth";

    BleManager();

    const std::vector<UuidSubscription>& subscriptions() const { return _subscriptions; }
    // Application-lifecycle observer: nothing to do.
    void didChangeAppLifecycleState(int /*state*/) {}

    // Invokes "start_companion_device_pairing" with no arguments, then callback(true); when the invocation
    // fails, logs "Companion device pairing failed: " with the error and calls callback(false).
    void startCompanionDevicePairingAndroidOnly(const std::function<void(bool)>& callback);

    // Replaces the channel (tests only); null restores this platform's, which has no native side.
    void setNativeChannel(NativeChannel channel);

private:
    std::vector<UuidSubscription> _subscriptions;
    NativeChannel _channel;
};

