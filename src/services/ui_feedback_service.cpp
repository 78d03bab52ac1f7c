/*
 * Turns a device event or a download result into one message bar. The device messages first
 * resolve the name from the uuid and give up without one, then take the text in the place's own
 * language. Nearly all of them end in showSnackBar, which decides whether the bar may appear and
 * replaces the current one. The connected message does that work itself, because it obeys a
 * different firmware condition and carries an action button.
 */
#include "services/ui_feedback_service.h"

#include "l10n/app_localizations.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/atomic_file.h"
#include "platform/logger.h"
#include "services/message_bar_host.h"
#include "state/providers.h"

namespace {
// Dereferences the place, so callers test it for null first.
const AppLocalizations& textsOf(const MessageBarHost* place) { return appLocalizationsFor(place->languageCode()); }

// Without a firmwareState function nothing is suppressed; otherwise any update screen other than
// top holds the bars back.
bool suppressedByFirmwareScreens(const FeedbackEnvironment& env) {
    return env.firmwareState && env.firmwareState().updateScreen != FirmwareUpdateScreenType::top;
}
bool pairingOpen(const FeedbackEnvironment& env) { return env.pairingGuidanceOpen && env.pairingGuidanceOpen(); }
}  // namespace

// Without a registry there is no name. An empty uuid skips the has() test and goes straight to the
// lookup; if that throws, the failure is logged and the caller shows nothing. The result may also
// be an empty name, which is not the same as no name.
std::optional<QString> UIFeedbackService::deviceName(const QString& uuid, const FeedbackEnvironment& env) {
    if (!env.registry) return std::nullopt;
    try {
        // has() first: an unknown uuid shows nothing instead of failing in the lookup.
        if (!uuid.isEmpty() && !env.registry->has(uuid)) return std::nullopt;
        return env.registry->get(uuid)->name;
    } catch (const std::exception& e) {
        logger().warning(QStringLiteral("UIFeedbackService: no device \"%1\": %2").arg(uuid, e.what()));
        return std::nullopt;
    }
}

// The suppression tests come before the hide, so a dropped message leaves the bar already on
// screen untouched.
void UIFeedbackService::showSnackBar(MessageBarHost* place, const QString& text, const FeedbackEnvironment& env,
                                     int durationS) {
    if (!place) return;
    if (suppressedByFirmwareScreens(env) || pairingOpen(env)) return;
    place->hideCurrentMessageBar();
    MessageBar bar;
    bar.text = text;
    bar.durationS = durationS;
    place->showMessageBar(bar);
}

// Tests navigationLocked rather than the update screen, so this bar can appear on a later firmware
// page as long as navigation is free. That is why it cannot go through showSnackBar.
void UIFeedbackService::showSnackBarConnected(MessageBarHost* place, const QString& uuid,
                                              const FeedbackEnvironment& env) {
    if (!place) return;
    if (env.firmwareState && env.firmwareState().navigationLocked) return;
    if (pairingOpen(env)) return;
    const auto name = deviceName(uuid, env);
    if (!name) return;
    const AppLocalizations& t = textsOf(place);
    MessageBar bar;
    bar.text = t.snackBarConnected(*name);
    bar.durationS = defaultDurationS;
    bar.actionLabel = t.snackBarSwitchingDevices();
    NavigationNotifier* navigation = env.navigation;
    auto select = env.selectDevice;
    // The action runs after this call has returned, so it captures copies of the uuid and the
    // function instead of a reference to env. The place and the navigation notifier are captured
    // as bare pointers and must live as long as the bar can be pressed. The device is selected
    // before the control section opens, so that section starts on the new device.
    bar.onAction = [place, uuid, navigation, select] {
        if (select) select(uuid);
        if (navigation) navigation->set(NavigationSection::control);
        place->hideCurrentMessageBar();
    };
    place->hideCurrentMessageBar();
    place->showMessageBar(bar);
}

void UIFeedbackService::showSnackBarConnecting(MessageBarHost* place, const QString& uuid,
                                               const FeedbackEnvironment& env) {
    if (!place) return;
    const auto name = deviceName(uuid, env);
    if (!name) return;
    const AppLocalizations& t = textsOf(place);
    // A known device may have an empty name, which gets a text of its own instead of a sentence
    // with a gap.
    showSnackBar(place, name->isEmpty() ? t.snackBarConnectingNoName() : t.snackBarConnecting(*name), env);
}

void UIFeedbackService::showSnackBarDisconnected(MessageBarHost* place, const QString& uuid,
                                                 const FeedbackEnvironment& env) {
    if (!place) return;
    const auto name = deviceName(uuid, env);
    if (!name) return;
    showSnackBar(place, textsOf(place).snackBarDisconnected(*name), env);
}

void UIFeedbackService::showSnackBarNeckspeakerDisconnected(MessageBarHost* place, const QString& uuid,
                                                            const FeedbackEnvironment& env) {
    if (!place) return;
    const auto name = deviceName(uuid, env);
    if (!name) return;
    showSnackBar(place, textsOf(place).snackBarNeckspeakerDisconnected(*name), env);
}

// The result depends on the place alone: an unknown uuid shows nothing and still gives true.
bool UIFeedbackService::showSnackBarNeckspeakerNotConnected(MessageBarHost* place, const QString& uuid,
                                                            const FeedbackEnvironment& env) {
    if (!place) return false;
    const auto name = deviceName(uuid, env);
    if (name) showSnackBar(place, textsOf(place).snackBarNeckspeakerNotConnected(*name), env);
    return true;
}

void UIFeedbackService::showSnackBarDiagnosticSaved(MessageBarHost* place, const FeedbackEnvironment& env) {
    if (!place) return;
    showSnackBar(place, textsOf(place).snackBarDiagnosticSaved(), env, diagnosticDurationS);
}

void UIFeedbackService::showSnackBarDiagnosticFailed(MessageBarHost* place, const FeedbackEnvironment& env) {
    if (!place) return;
    const AppLocalizations& t = textsOf(place);
    // The reason is not passed in; it is taken from AtomicFile's last failure at the moment the
    // message is built.
    showSnackBar(place, AtomicFile::lastFailureWasSizeLimit() ? t.snackBarDiagnosticFailedSizeLimit() : t.snackBarDiagnosticFailed(),
                 env, diagnosticDurationS);
}

void UIFeedbackService::showSnackBarDiagnosticStopped(MessageBarHost* place, const FeedbackEnvironment& env) {
    if (!place) return;
    showSnackBar(place, textsOf(place).snackBarDiagnosticStopped(), env, diagnosticDurationS);
}

void UIFeedbackService::hideCurrentSnackBar(MessageBarHost* place) {
    if (place) place->hideCurrentMessageBar();
}
