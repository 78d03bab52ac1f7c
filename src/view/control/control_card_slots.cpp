#include "view/control/control_card_slots.h"

#include <cmath>

#include <QPainter>

#include "state/theme/look.h"
#include "view/control/sound_mode_card.h"
#include "view/shared/control_card.h"
#include "view/shared/mic_test_card.h"
#include "view/shared/mic_test_rights_line.h"
#include "view/shared/new_firmware_update_available_button.h"
#include "view/util/size_extension.h"

CardSlotStandIn::CardSlotStandIn(const QString& name, int height, bool drawPlate, QWidget* parent)
    : QWidget(parent), _plate(drawPlate) {
    setObjectName(name);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CardSlotStandIn::paintEvent(QPaintEvent*) {
    if (!_plate) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(look().myColorCardBackground());
    p.drawRoundedRect(QRectF(rect()), ControlCard::cornerRadius, ControlCard::cornerRadius);
}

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
