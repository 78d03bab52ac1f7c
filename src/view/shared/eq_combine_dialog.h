#pragma once
// The question before the front and rear equaliser halves are made equal: OK (true) or Cancel (false).
#include "view/shared/sound_mode_confirm_dialog.h"

class QuarterTurnView;

class ConfirmToCombineFrontRearDialog : public SoundModeConfirmDialog {
    Q_OBJECT
public:
    // rotated: asked from the enlarged, turned phone equaliser, and shown turned a quarter turn clockwise
    // like it.
    explicit ConfirmToCombineFrontRearDialog(const ControlContext& services,
                                             StateHolder<CorvaneModelPtr>* source = nullptr, bool rotated = false,
                                             QWidget* parent = nullptr);
    bool rotated() const { return _rotated; }
    // The view that shows the frame turned (only when rotated).
    QuarterTurnView* turnedView() const { return _turned; }
    QSize sizeHint() const override;

private:
    bool _rotated;
    QuarterTurnView* _turned = nullptr;
};
