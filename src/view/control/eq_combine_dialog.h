#pragma once
// The question before the front and rear equaliser halves are made equal: OK (true) or Cancel (false).
#include "view/control/sound_mode_confirm_dialog.h"

class ConfirmToCombineFrontRearDialog : public SoundModeConfirmDialog {
    Q_OBJECT
public:
    // rotated: asked from the enlarged, turned phone equaliser (kept for that layout).
    explicit ConfirmToCombineFrontRearDialog(StateHolder<CorvaneModelPtr>* source = nullptr, bool rotated = false,
                                             QWidget* parent = nullptr);
    bool rotated() const { return _rotated; }

private:
    bool _rotated;
};
