/*
 * Keeps the application-wide values in holders, one set for the process. A stored setting is read
 * from GlobalStateManager by the function its holder gives to StateHolder; its update() sets the
 * held value first and then writes the store. The timed holders switch themselves back to false
 * through a one-shot on the scheduler. Some holders drive another one: the loading overlay resets
 * the progress, and closing the pairing guidance starts the ready check.
 */
#include "state/providers.h"

#include <QLocale>

#include "state/global_state_manager.h"
#include "state/language_code.h"

QString systemLocaleName() {
    // The user-interface language list honours LANGUAGE and LC_MESSAGES; the locale name is the fallback.
    const QLocale system = QLocale::system();
    // The list is in order of preference, so its first entry is the language the user wants most.
    const QStringList ui = system.uiLanguages();
    return ui.isEmpty() ? system.name() : ui.front();
}

// ---- LocaleNotifier

LocaleNotifier::LocaleNotifier(GlobalStateManager& state, std::function<QString()> systemLocale)
    : StateHolder([this] { return build(); }), _state(state), _systemLocale(std::move(systemLocale)) {}

// A stored language is returned as it is, without checking it against the two supported ones.
// Otherwise only the system's language counts: "ja_JP" gives "ja", while "fr-FR", or no
// system-locale function at all, gives "en". It uses members that are initialised after the base
// class, so it must not run before the constructor has finished.
QString LocaleNotifier::build() {
    if (const auto stored = _state.language()) return *stored;
    const QString system = canonicalLanguageCode(_systemLocale ? _systemLocale() : QString());
    const QString chosen = system == QLatin1String("ja") ? QStringLiteral("ja") : QStringLiteral("en");
    // Stored at once so the next run finds the choice; the value itself is returned to the first read.
    _state.setLanguage(chosen);
    return chosen;
}

// The holder keeps the locale as given while the store receives only the language: "ja_JP" is held
// for this run and "ja" is read in the next.
void LocaleNotifier::update(const QString& locale) {
    set(locale);
    _state.setLanguage(canonicalLanguageCode(locale));
}

// ---- stored switches

PrivacyPolicyAgreementNotifier::PrivacyPolicyAgreementNotifier(GlobalStateManager& state)
    : StateHolder([&state] { return state.privacyPolicyAgreement(); }), _state(state) {}

void PrivacyPolicyAgreementNotifier::update(bool agreed) {
    set(agreed);
    _state.setPrivacyPolicyAgreement(agreed);
}

// The edition is kept by reference, both here and in the read function, so it must outlive the
// holder.
EditionConnectedNotifier::EditionConnectedNotifier(GlobalStateManager& state, const ProductIdentity& edition)
    : StateHolder([&state, &edition] { return state.editionConnected(edition.connectedFlag.toString()); }),
      _state(state),
      _edition(edition) {}

// Goes one way only: nothing here sets a met edition back to false.
void EditionConnectedNotifier::update() {
    set(true);
    _state.setEditionConnected(_edition.connectedFlag.toString());
}

// An edition with an empty flag has nowhere to be stored and gets no holder, so find() answers
// null for it and update() does nothing.
EditionsConnected::EditionsConnected(GlobalStateManager& state) {
    for (const ProductIdentity& p : productIdentities())
        if (!p.connectedFlag.isEmpty()) _holders.push_back(std::make_unique<EditionConnectedNotifier>(state, p));
}

// The pointer stays owned by this object; null means no holder matches both model and region.
EditionConnectedNotifier* EditionsConnected::find(Model model, Region region) {
    for (const auto& h : _holders)
        if (h->edition().model == model && h->edition().region == region) return h.get();
    return nullptr;
}

void EditionsConnected::update(Model model, Region region) {
    if (EditionConnectedNotifier* h = find(model, region)) h->update();
}

namespace {
// A product without a feature configuration counts as offering nothing.
bool offers(const ProductIdentity& p, DeviceFeatureKind kind) {
    const DeviceFeatureConfig* config = DeviceFeatureConfig::getDeviceFeatureConfig(p.model, p.region);
    return config && config->entry(kind).has_value();
}
}  // namespace

// Needs both: the edition has the feature and has been met.
bool EditionsConnected::anyOffering(DeviceFeatureKind kind) const {
    for (const auto& h : _holders)
        if (offers(h->edition(), kind) && h->value()) return true;
    return false;
}

// Visits every holder whose edition has the feature, whether or not that edition has been met.
void EditionsConnected::forEachOffering(DeviceFeatureKind kind, const std::function<void(EditionConnectedNotifier&)>& f) {
    for (const auto& h : _holders)
        if (offers(h->edition(), kind)) f(*h);
}

PombitAnimationNotifier::PombitAnimationNotifier(GlobalStateManager& state)
    : StateHolder([&state] { return state.pombitAnimation(); }), _state(state) {}

void PombitAnimationNotifier::update(bool on) {
    set(on);
    _state.setPombitAnimation(on);
}

PombitAppearanceNotifier::PombitAppearanceNotifier(GlobalStateManager& state)
    : StateHolder([&state] { return state.pombitAppearance(); }), _state(state) {}

void PombitAppearanceNotifier::update(bool on) {
    set(on);
    _state.setPombitAppearance(on);
}

SpeakerSettingNoticeNotifier::SpeakerSettingNoticeNotifier(GlobalStateManager& state)
    : StateHolder([&state] { return state.speakerSettingNotice(); }), _state(state) {}

void SpeakerSettingNoticeNotifier::update(bool on) {
    set(on);
    _state.setSpeakerSettingNotice(on);
}

// ---- timed holders

void PombitMenuHighlightNotifier::highlight() {
    set(true);
    scheduler().singleShot(highlightTime, &_context, [this] { set(false); });
}

LoadingNotifier::LoadingNotifier(LoadingProgressNotifier& progress)
    : StateHolder([] { return false; }), _progress(progress) {}

// The pending shot captures this object, so it must not fire after destruction.
LoadingNotifier::~LoadingNotifier() { _timeout.cancel(); }

void LoadingNotifier::update(bool loading, int timeoutSeconds) {
    set(loading);
    // Switching off cancels the running time-out, so a stale one cannot end a later overlay.
    if (!loading) {
        _timeout.cancel();
        return;
    }
    // A negative progress replaces whatever the previous overlay left behind, so the new one does
    // not open with an old figure.
    _progress.set(-1.0);
    // Zero or less starts no time-out; such an overlay is meant to be ended by update(false).
    if (timeoutSeconds <= 0) return;
    _timeout.cancel();
    // Widened before multiplying: 3,000,000 seconds is 3,000,000,000 ms, which no longer fits a
    // 32-bit int.
    _timeout = scheduler().singleShot(Millis(qint64(timeoutSeconds) * 1000), &_context, [this] { set(false); });
}

ForceDisplayCheckingForReadyNotifier::~ForceDisplayCheckingForReadyNotifier() { _timer.cancel(); }

// Edits a copy and passes it through set(), so the map is replaced as a whole. A result of none
// removes the entry; any other failure overwrites the one already kept for that uuid.
void UnopenableTransmittersNotifier::setFailure(const QString& uuid, HidOpenFailure failure) {
    QMap<QString, HidOpenFailure> next = value();
    if (failure == HidOpenFailure::none) next.remove(uuid);
    else next.insert(uuid, failure);
    set(std::move(next));
}

// The old timer is cancelled in both directions: switching on again restarts the full checking
// time, and switching off leaves no shot behind that could end a later check.
void ForceDisplayCheckingForReadyNotifier::update(bool on) {
    _timer.cancel();
    if (on) _timer = scheduler().singleShot(checkingTime, &_context, [this] { set(false); });
    set(on);
}

void BluetoothPairingGuidanceNotifier::update() {
    // The check is switched on before the guidance closes, so whoever reacts to the closing
    // already finds it running.
    _checking.update(true);
    set(false);
}

// ---- the process-wide set

StateHolders::StateHolders(GlobalStateManager& state, std::function<QString()> systemLocale)
    : locale(state, std::move(systemLocale)),
      privacyPolicyAgreement(state),
      editionsConnected(state),
      pombitAnimation(state),
      pombitAppearance(state),
      speakerSettingNotice(state),
      loading(loadingProgress),
      bluetoothPairingGuidance(forceDisplayCheckingForReady) {}

// The first call builds the whole set. globalState() is evaluated as the constructor's argument
// and so is complete before the holders that refer to it; static objects are destroyed in reverse
// order, so it also outlives them. The accessors below return references into this one set.
StateHolders& stateHolders() {
    static StateHolders holders(globalState());
    return holders;
}

NavigationNotifier& navigationProvider() { return stateHolders().navigation; }
SettingSubDisplayNotifier& settingSubDisplayProvider() { return stateHolders().settingSubDisplay; }
LocaleNotifier& localeProvider() { return stateHolders().locale; }
DiagnosticNotifier& diagnosticProvider() { return stateHolders().diagnostic; }
PrivacyPolicyAgreementNotifier& privacyPolicyAgreementNotifier() { return stateHolders().privacyPolicyAgreement; }
EditionsConnected& editionsConnectedNotifier() { return stateHolders().editionsConnected; }
PombitAnimationNotifier& pombitAnimationNotifier() { return stateHolders().pombitAnimation; }
PombitAppearanceNotifier& pombitAppearanceNotifier() { return stateHolders().pombitAppearance; }
PombitMenuHighlightNotifier& pombitMenuHighlightProvider() { return stateHolders().pombitMenuHighlight; }
SpeakerSettingNoticeNotifier& speakerSettingNoticeProvider() { return stateHolders().speakerSettingNotice; }
LoadingNotifier& loadingProvider() { return stateHolders().loading; }
LoadingProgressNotifier& loadingProgressProvider() { return stateHolders().loadingProgress; }
BluetoothAdapterNotifier& bluetoothAdapterProvider() { return stateHolders().bluetoothAdapter; }
BluetoothPairingGuidanceNotifier& bluetoothPairingGuidanceProvider() { return stateHolders().bluetoothPairingGuidance; }
ForceDisplayCheckingForReadyNotifier& forceDisplayCheckingForReadyProvider() {
    return stateHolders().forceDisplayCheckingForReady;
}
