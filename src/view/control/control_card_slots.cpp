#include "view/control/control_card_slots.h"

#include <cmath>

#include <QPainter>

#include "state/theme/look.h"
#include "view/control/sound_mode_card.h"
#include "view/shared/control_card.h"
#include "view/shared/mic_test_card.h"
#include "view/shared/mic_test_rights_line.h"
#include "view/shared/new_firmware_update_available_button.h"
#include "view/shell/process_services.h"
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

QWidget* newFirmwareBannerSlot(QWidget* parent) { return new NewFirmwareUpdateAvailableButton(processWideServices(), parent); }

QWidget* soundModeCardSlot(QWidget* parent) { return new SoundModeCard(nullptr, nullptr, parent); }

QWidget* micTestCardSlot(QWidget* parent) { return new MicTestCard(nullptr, nullptr, nullptr, parent); }

QWidget* rightsLineSlot(QWidget* parent) { return new RightsLineSlot(nullptr, parent); }
