#pragma once
// The transient message bars about device connections and the finished diagnostic-log download. Stateless:
// every call names the place (the home page, may be absent) and the environment it reads. Each bar first
// dismisses the one showing. Bars are dropped, not queued, while the firmware-update screens are past their
// start page (the connected message: while navigation is locked) or a pairing guidance is open.
#include <functional>
#include <optional>

#include <QString>

#include "model/firmware/firmware_update_state.h"

class CorvaneListManager;
class MessageBarHost;
class NavigationNotifier;

struct FeedbackEnvironment {
    CorvaneListManager* registry = nullptr;   // device names by uuid
    NavigationNotifier* navigation = nullptr;  // set to the control section by "Switching devices"
    std::function<FirmwareUpdateState()> firmwareState;
    std::function<bool()> pairingGuidanceOpen;
    std::function<void(const QString& uuid)> selectDevice;  // the view-model's selectCorvane
};

class UIFeedbackService {
public:
    static constexpr int defaultDurationS = 5;
    static constexpr int diagnosticDurationS = 10;

    static void showSnackBar(MessageBarHost* place, const QString& text, const FeedbackEnvironment& env,
                             int durationS = defaultDurationS);
    static void showSnackBarConnected(MessageBarHost* place, const QString& uuid, const FeedbackEnvironment& env);
    static void showSnackBarConnecting(MessageBarHost* place, const QString& uuid, const FeedbackEnvironment& env);
    static void showSnackBarDisconnected(MessageBarHost* place, const QString& uuid, const FeedbackEnvironment& env);
    static void showSnackBarNeckspeakerDisconnected(MessageBarHost* place, const QString& uuid,
                                                    const FeedbackEnvironment& env);
    // True when a place was there (also when the bar was then suppressed), false without one.
    static bool showSnackBarNeckspeakerNotConnected(MessageBarHost* place, const QString& uuid,
                                                    const FeedbackEnvironment& env);
    static void showSnackBarDiagnosticSaved(MessageBarHost* place, const FeedbackEnvironment& env);
    // The log download did not store its file; shown as long as the success message.
    static void showSnackBarDiagnosticFailed(MessageBarHost* place, const FeedbackEnvironment& env);
    // The device stopped answering in the middle of a log download.
    static void showSnackBarDiagnosticStopped(MessageBarHost* place, const FeedbackEnvironment& env);
    static void hideCurrentSnackBar(MessageBarHost* place);

private:
    // The device's name; nothing for a uuid the registry does not hold.
    static std::optional<QString> deviceName(const QString& uuid, const FeedbackEnvironment& env);
};
