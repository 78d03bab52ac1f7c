#pragma once
// The Bluetooth pages of the phone platforms: the request to switch Bluetooth on (with two follow-up pages
// for iOS) and the phone variant of the add-device guidance. A desktop build never shows them; they exist
// behind their routes. The native side they talk to answers "unavailable" here.
#include <QWidget>

#include "platform/scheduler.h"
#include "view/guidance/guidance_page.h"

class BleManager;
class CorvaneListManager;

// Pops its page when the application comes back to the foreground while state's Bluetooth adapter is on.
class BluetoothActivationMixin : public QObject {
    Q_OBJECT
public:
    BluetoothActivationMixin(QWidget* page, StateHolders& state);
    void onResumed();

private:
    QWidget* _page;
    StateHolders& _state;
};

// The application came back to the foreground (the application's activation).
class ApplicationLifecycle : public QObject {
    Q_OBJECT
public:
    static ApplicationLifecycle& instance();
Q_SIGNALS:
    void resumed();

private:
    ApplicationLifecycle();
};

class BluetoothActivationScreen : public QWidget {
    Q_OBJECT
public:
    explicit BluetoothActivationScreen(QWidget* parent = nullptr);
    ElevatedButton* button() const { return _button; }
    bool isAndroidVariant() const { return _android; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ElevatedButton* _button;
    bool _android;
};

class BluetoothActivateiOS : public QWidget {
    Q_OBJECT
public:
    explicit BluetoothActivateiOS(StateHolders& state, QWidget* parent = nullptr);
    void openSecondPage();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    BluetoothActivationMixin* _mixin;
};

class BluetoothActivateiOS2 : public QWidget {
    Q_OBJECT
public:
    explicit BluetoothActivateiOS2(StateHolders& state, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    BluetoothActivationMixin* _mixin;
};

class BluetoothAddDeviceScreen : public GuidancePage {
    Q_OBJECT
public:
    explicit BluetoothAddDeviceScreen(StateHolders& state, QWidget* parent = nullptr);

protected:
    GuidanceBaseScreenFields build() override;
};

class BluetoothDeviceInPairingGuidanceScreen : public GuidancePage {
    Q_OBJECT
public:
    static constexpr Millis lampPeriod{500};
    explicit BluetoothDeviceInPairingGuidanceScreen(StateHolders& state, QWidget* parent = nullptr);
    ~BluetoothDeviceInPairingGuidanceScreen() override;
    bool lampOn() const { return _lampOn; }
    ScrollGate* gate() const { return _gate; }

protected:
    GuidanceBaseScreenFields build() override;

private:
    ScrollGate* _gate;
    TimerHandle _timer;
    bool _lampOn = false;
};

class BluetoothiOSPairingGuidanceScreen : public GuidancePage {
    Q_OBJECT
public:
    // registry: where what the phone paired is registered.
    BluetoothiOSPairingGuidanceScreen(StateHolders& state, CorvaneListManager& registry, QWidget* parent = nullptr);
    // Back in the foreground: registers what the phone paired and leaves once a device is known.
    void onResumed();

protected:
    GuidanceBaseScreenFields build() override;

private:
    CorvaneListManager& _registry;
};

class BluetoothAndroidPairingGuidanceScreen : public GuidancePage {
    Q_OBJECT
public:
    // bluetooth: the companion-device pairing it starts.
    BluetoothAndroidPairingGuidanceScreen(StateHolders& state, BleManager& bluetooth, QWidget* parent = nullptr);

protected:
    GuidanceBaseScreenFields build() override;

private:
    BleManager& _bluetooth;
};

class BluetoothAndroidPairingCompleteScreen : public GuidancePage {
    Q_OBJECT
public:
    // registry: where the paired device is registered.
    BluetoothAndroidPairingCompleteScreen(StateHolders& state, CorvaneListManager& registry, bool success,
                                          QWidget* parent = nullptr);
    bool success() const { return _success; }

protected:
    GuidanceBaseScreenFields build() override;

private:
    CorvaneListManager& _registry;
    bool _success;
};
