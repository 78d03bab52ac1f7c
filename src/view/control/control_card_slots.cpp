/*
 * Each function creates one card with the caller's parent and hands it back as a plain QWidget, so
 * the page can lay out the cards without knowing their classes; the services are passed through
 * and nothing is kept here.
 */
#include "view/control/control_card_slots.h"

#include "view/control/sound_mode_card.h"
#include "view/shared/mic_test_card.h"
#include "view/shared/mic_test_rights_line.h"
#include "view/shared/new_firmware_update_available_button.h"

QWidget* newFirmwareBannerSlot(const ControlContext& services, FirmwareUpdateService& firmware, QWidget* parent) {
    return new NewFirmwareUpdateAvailableButton(services, firmware, parent);
}

QWidget* soundModeCardSlot(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* parent) {
    return new SoundModeCard(services, primaryColor, nullptr, parent);
}

QWidget* micTestCardSlot(const MicTestServices& services, QWidget* parent) {
    return new MicTestCard(services, nullptr, parent);
}

QWidget* rightsLineSlot(QorControlViewModel& vm, QWidget* parent) { return new RightsLineSlot(vm, parent); }
