#include "view/phone/edit_sound_mode.h"

EditSoundMode::EditSoundMode(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("EditSoundMode")); }

void showEditSoundMode(QWidget*, std::function<void()> onClosed) {
    if (onClosed) onClosed();
}
