#pragma once
// The application-wide state holders: home section, settings pane, language, diagnostic mode, consent and
// edition flags, mascot switches, speaker-setting notice, loading overlay and the pairing-flow values.
// Each is a StateHolder (read value(), watch(owner, cb), set(v) where callers set the value directly) created
// at first use. StateHolders bundles one of each so tests build fresh sets; the global accessors below return
// the members of the process-wide set.
#include <functional>
#include <memory>
#include <vector>

#include <QMap>
#include <QObject>
#include <QString>

#include "model/device_feature_config.h"
#include "model/product_identity.h"
#include "platform/scheduler.h"
#include "platform/state_holder.h"

class GlobalStateManager;

enum class NavigationSection { control, settings, firmwareUpdate, diagnostic };
enum class SettingSubDisplay { init, selectDevice, productInfo, aboutApp, helpWebsite };

// The operating system's user-interface language as a locale name ("ja-JP", "fr_FR", ...).
QString systemLocaleName();

class NavigationNotifier : public StateHolder<NavigationSection> {
public:
    NavigationNotifier() : StateHolder([] { return NavigationSection::control; }) {}
};

class SettingSubDisplayNotifier : public StateHolder<SettingSubDisplay> {
public:
    SettingSubDisplayNotifier() : StateHolder([] { return SettingSubDisplay::init; }) {}
};

// The language of all screens, "en" or "ja" (or a stored code as it stands). First value: the stored language;
// else "ja" for a Japanese system language and "en" otherwise, stored at once.
class LocaleNotifier : public StateHolder<QString> {
public:
    explicit LocaleNotifier(GlobalStateManager& state, std::function<QString()> systemLocale = systemLocaleName);
    // Sets the locale and stores its language code.
    void update(const QString& locale);

private:
    QString build();
    GlobalStateManager& _state;
    std::function<QString()> _systemLocale;
};

// Diagnostic mode: once on, on until the process ends.
class DiagnosticNotifier : public StateHolder<bool> {
public:
    DiagnosticNotifier() : StateHolder([] { return false; }) {}
    void update() { set(true); }
};

class PrivacyPolicyAgreementNotifier : public StateHolder<bool> {
public:
    explicit PrivacyPolicyAgreementNotifier(GlobalStateManager& state);
    void update(bool agreed);

private:
    GlobalStateManager& _state;
};

// An edition has been connected on this computer at least once (its stored flag).
class EditionConnectedNotifier : public StateHolder<bool> {
public:
    EditionConnectedNotifier(GlobalStateManager& state, const ProductIdentity& edition);
    void update();
    const ProductIdentity& edition() const { return _edition; }

private:
    GlobalStateManager& _state;
    const ProductIdentity& _edition;
};

// One flag holder per edition of the product table that has a stored flag.
class EditionsConnected {
public:
    explicit EditionsConnected(GlobalStateManager& state);
    // The holder of the product's flag; null for a product without one.
    EditionConnectedNotifier* find(Model model, Region region);
    // Sets the product's flag, when it has one.
    void update(Model model, Region region);
    // Whether an edition offering the feature (with any firmware) was met.
    bool anyOffering(DeviceFeatureKind kind) const;
    // Calls f with every holder of an edition offering the feature.
    void forEachOffering(DeviceFeatureKind kind, const std::function<void(EditionConnectedNotifier&)>& f);

private:
    std::vector<std::unique_ptr<EditionConnectedNotifier>> _holders;
};

class PombitAnimationNotifier : public StateHolder<bool> {
public:
    explicit PombitAnimationNotifier(GlobalStateManager& state);
    void update(bool on);

private:
    GlobalStateManager& _state;
};

class PombitAppearanceNotifier : public StateHolder<bool> {
public:
    explicit PombitAppearanceNotifier(GlobalStateManager& state);
    void update(bool on);

private:
    GlobalStateManager& _state;
};

// Highlights the about page's mascot switches for 3 s after each call; an earlier delay is not cancelled, so
// the value turns false 3 s after the first of several calls.
class PombitMenuHighlightNotifier : public StateHolder<bool> {
public:
    static constexpr Millis highlightTime{3000};
    PombitMenuHighlightNotifier() : StateHolder([] { return false; }) {}
    void highlight();

private:
    QObject _context;
};

class SpeakerSettingNoticeNotifier : public StateHolder<bool> {
public:
    explicit SpeakerSettingNoticeNotifier(GlobalStateManager& state);
    void update(bool on);

private:
    GlobalStateManager& _state;
};

// Progress of the loading overlay in percent; a negative value shows no bar.
class LoadingProgressNotifier : public StateHolder<double> {
public:
    LoadingProgressNotifier() : StateHolder([] { return 0.0; }) {}
    void update(int percent) { set(static_cast<double>(percent)); }
};

// The full-screen loading overlay. Switching it on hides the progress bar and, with a time-out, ends it after
// that many seconds (a new time-out replaces a running one). Switching it off cancels a running time-out, so a
// stale one cannot end a later overlay.
class LoadingNotifier : public StateHolder<bool> {
public:
    explicit LoadingNotifier(LoadingProgressNotifier& progress);
    ~LoadingNotifier();
    void update(bool loading, int timeoutSeconds = 0);

private:
    LoadingProgressNotifier& _progress;
    TimerHandle _timeout;
    QObject _context;
};

// Whether the Bluetooth adapter is usable; always true on the desktop.
class BluetoothAdapterNotifier : public StateHolder<bool> {
public:
    BluetoothAdapterNotifier() : StateHolder([] { return true; }) {}
};

// Keeps the disconnected view in its "checking" state; switched on it ends by itself after 30 s.
class ForceDisplayCheckingForReadyNotifier : public StateHolder<bool> {
public:
    static constexpr Millis checkingTime{30000};
    ForceDisplayCheckingForReadyNotifier() : StateHolder([] { return false; }) {}
    ~ForceDisplayCheckingForReadyNotifier();
    void update(bool on);

private:
    TimerHandle _timer;
    QObject _context;
};

// The phone-platform Bluetooth pairing guidance; nothing on the desktop starts it.
class BluetoothPairingGuidanceNotifier : public StateHolder<bool> {
public:
    explicit BluetoothPairingGuidanceNotifier(ForceDisplayCheckingForReadyNotifier& checking)
        : StateHolder([] { return false; }), _checking(checking) {}
    // Ends the guidance; the disconnected view keeps checking for a while.
    void update();

private:
    ForceDisplayCheckingForReadyNotifier& _checking;
};

// The transmitters discovery found but cannot open, by uuid, with the reason (never none); the no-transmitter
// view tells the user why and what to do.
class UnopenableTransmittersNotifier : public StateHolder<QMap<QString, HidOpenFailure>> {
public:
    UnopenableTransmittersNotifier() : StateHolder([] { return QMap<QString, HidOpenFailure>{}; }) {}
    // none removes the uuid.
    void setFailure(const QString& uuid, HidOpenFailure failure);
};

// One of each holder. Members that others depend on come first.
class StateHolders {
public:
    explicit StateHolders(GlobalStateManager& state, std::function<QString()> systemLocale = systemLocaleName);

    NavigationNotifier navigation;
    SettingSubDisplayNotifier settingSubDisplay;
    LocaleNotifier locale;
    DiagnosticNotifier diagnostic;
    PrivacyPolicyAgreementNotifier privacyPolicyAgreement;
    EditionsConnected editionsConnected;
    PombitAnimationNotifier pombitAnimation;
    PombitAppearanceNotifier pombitAppearance;
    PombitMenuHighlightNotifier pombitMenuHighlight;
    SpeakerSettingNoticeNotifier speakerSettingNotice;
    LoadingProgressNotifier loadingProgress;
    LoadingNotifier loading;
    BluetoothAdapterNotifier bluetoothAdapter;
    ForceDisplayCheckingForReadyNotifier forceDisplayCheckingForReady;
    BluetoothPairingGuidanceNotifier bluetoothPairingGuidance;
    UnopenableTransmittersNotifier unopenableTransmitters;
};

// The process-wide holders, over globalState().
StateHolders& stateHolders();

NavigationNotifier& navigationProvider();
SettingSubDisplayNotifier& settingSubDisplayProvider();
LocaleNotifier& localeProvider();
DiagnosticNotifier& diagnosticProvider();
PrivacyPolicyAgreementNotifier& privacyPolicyAgreementNotifier();
EditionsConnected& editionsConnectedNotifier();
PombitAnimationNotifier& pombitAnimationNotifier();
PombitAppearanceNotifier& pombitAppearanceNotifier();
PombitMenuHighlightNotifier& pombitMenuHighlightProvider();
SpeakerSettingNoticeNotifier& speakerSettingNoticeProvider();
LoadingNotifier& loadingProvider();
LoadingProgressNotifier& loadingProgressProvider();
BluetoothAdapterNotifier& bluetoothAdapterProvider();
BluetoothPairingGuidanceNotifier& bluetoothPairingGuidanceProvider();
ForceDisplayCheckingForReadyNotifier& forceDisplayCheckingForReadyProvider();
