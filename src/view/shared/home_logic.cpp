/*
 * Holds the sound mode and equaliser decisions that need no widget of their own: which mode comes
 * next, whether front and rear differ, and how the display switch is carried out. The functions
 * keep no state; they read the record and make changes through the view model's actions. The
 * switch asks first when combining could matter, so its result may come after the call has
 * returned.
 */
#include "view/shared/home_logic.h"

#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "model/custom_eq.h"
#include "view/shared/eq_combine_dialog.h"
#include "view/util/control_context.h"
#include "view_model/qor_control_view_model.h"

bool HomeLogic::isSoundModeEnabled(const CorvaneModel& model, int64_t id) {
    // The sign is tested before the cast, which would turn a negative id into a huge index. Ids
    // beyond the list count as disabled.
    return id >= 0 && static_cast<size_t>(id) < model.soundModeEnable.size() &&
           model.soundModeEnable[static_cast<size_t>(id)];
}

// Searches from the place after the current mode and wraps round. With order {2, 0, 1} and current
// mode 0 it tries 1, 2, then 0. The current mode comes last, so it is returned when it alone is
// enabled; if it is not in the order, the search starts at the front.
std::optional<int64_t> HomeLogic::nextSoundModeId(const CorvaneModel& model) {
    if (!model.soundMode) return std::nullopt;
    const int64_t current = model.soundMode->value;
    const auto& order = model.soundModeOrder;
    const size_t n = order.size();
    size_t start = 0;
    for (size_t p = 0; p < n; ++p) {
        if (order[p] == current) {
            // May equal n when the current mode is last; the modulo below brings it back to 0.
            start = p + 1;
            break;
        }
    }
    for (size_t j = 0; j < n; ++j) {
        const int64_t id = order[(start + j) % n];
        if (isSoundModeEnabled(model, id)) return id;
    }
    return std::nullopt;
}

void HomeLogic::switchToNextSoundMode(QorControlViewModel& viewModel, const CorvaneModel& model) {
    const auto next = nextSoundModeId(model);
    if (!next) return;
    viewModel.actions().setSoundMode(model.getSoundMode(*next));
}

// Compares band 0 with 12, 1 with 13 and so on in up to three slots. Empty slots and bands without
// a rear partner are passed over.
bool HomeLogic::hasCustomEqFrontRearMismatch(const CorvaneModel& model) {
    for (size_t slot = 0; slot < 3 && slot < model.customEq.size(); ++slot) {
        const CustomEqPtr& preset = model.customEq[slot];
        if (!preset) continue;
        const auto& v = preset->values;
        for (size_t band = 0; band < 12 && band + 12 < v.size(); ++band)
            if (v[band] != v[band + 12]) return true;
    }
    return false;
}

void HomeLogic::handleEqDisplayToggle(QWidget* context, bool value, const ControlContext& services,
                                      std::function<void()> onAnimationUpdate, bool rotateDialog,
                                      std::function<void()> done) {
    QorControlViewModel& viewModel = services.vm;
    QPointer<QWidget> page = context;
    // The rear is made to follow the front before the display changes. The page may be gone once
    // the dialog is answered: the model is still updated, but the callbacks are skipped.
    auto apply = [page, value, &viewModel, onAnimationUpdate, done](bool combineFirst) {
        if (combineFirst) viewModel.actions().updateCustomEqValueRearFollowFront();
        viewModel.actions().updateDisplayBothFrontRearEq(value);
        if (onAnimationUpdate && page) onAnimationUpdate();
        if (done && page) done();
    };
    const CorvaneModelPtr record = viewModel.state();
    if (!record || !hasCustomEqFrontRearMismatch(*record)) {
        apply(false);
        return;
    }
    StateHolder<CorvaneModelPtr>* source = &viewModel.holder();
    showControlDialog(
        context, [services, source, rotateDialog] { return new ConfirmToCombineFrontRearDialog(services, source, rotateDialog); },
        [apply, done, page](const QVariant& result) {
            if (SoundModeConfirmDialog::answerFrom(result) == true) {
                apply(true);
            } else if (done && page) {
                // Nothing was changed, but the caller still learns that the request is over.
                done();
            }
        });
}
