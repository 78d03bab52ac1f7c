#include "view/phone/select_sound_mode_menu.h"

SelectSoundModeMenu::SelectSoundModeMenu(CorvaneModelPtr model, QorControlViewModel* viewModel, QWidget* parent)
    : QWidget(parent), _model(std::move(model)), _viewModel(viewModel) {
    setObjectName(QStringLiteral("SelectSoundModeMenu"));
}

void SelectSoundModeMenu::setModel(CorvaneModelPtr model) { _model = std::move(model); }
