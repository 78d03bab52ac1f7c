#include "view/control/control_card_slots.h"

#include "view/control/sound_mode_card.h"
#include "view/shared/mic_test_card.h"
#include "view/shared/mic_test_rights_line.h"
#include "view/shared/new_firmware_update_available_button.h"

QWidget* newFirmwareBannerSlot(const PageServices& services, QWidget* parent) {
    return new NewFirmwareUpdateAvailableButton(services, parent);
}

QWidget* soundModeCardSlot(const PageServices& services, QWidget* parent) {
    return new SoundModeCard(services, nullptr, parent);
}

QWidget* micTestCardSlot(const PageServices& services, QWidget* parent) {
    return new MicTestCard(services, nullptr, parent);
}

QWidget* rightsLineSlot(const PageServices& services, QWidget* parent) { return new RightsLineSlot(services, parent); }
