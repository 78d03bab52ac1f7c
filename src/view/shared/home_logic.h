#pragma once
// The rules behind the sound-mode button and the front/rear equaliser switch of the control pages.
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;
class QorControlViewModel;
struct ControlContext;
struct CorvaneModel;

class HomeLogic {
public:
    // True when the record's enable list holds the id and its flag is set; an id outside the list (a byte
    // from the device) counts as disabled.
    static bool isSoundModeEnabled(const CorvaneModel& model, int64_t id);

    // The id the sound-mode button moves to: the first enabled id after the current one in the order,
    // wrapping, the current one last; none without a current mode or without any enabled id.
    static std::optional<int64_t> nextSoundModeId(const CorvaneModel& model);
    // Selects and sends that mode, as the button on the neck speaker does.
    static void switchToNextSoundMode(QorControlViewModel& viewModel, const CorvaneModel& model);

    // True when any custom preset's rear band differs from its front band (compared exactly).
    static bool hasCustomEqFrontRearMismatch(const CorvaneModel& model);

    // A flip of "Show front and rear together" to value. With differing halves it asks first (over context's
    // navigator); a refusal changes nothing. done runs once the flip has been handled, either way, unless
    // context is gone by then. rotateDialog is handed to the question (the enlarged phone equaliser).
    static void handleEqDisplayToggle(QWidget* context, bool value, const ControlContext& services,
                                      std::function<void()> onAnimationUpdate = {}, bool rotateDialog = false,
                                      std::function<void()> done = {});
};
