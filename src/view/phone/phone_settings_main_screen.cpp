/*
 * Wraps the screen built by SettingsScreenBase in a layout without margins, so that screen fills
 * this widget and is resized along with it.
 */
#include "view/phone/phone_settings_main_screen.h"

#include <QVBoxLayout>

#include "view/settings/settings_screen_base.h"

namespace phone {

SettingsMainScreen::SettingsMainScreen(const PageServices& services, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SettingsMainScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(SettingsScreenBase::buildPhoneSettingsScreen(services, this));
}

}  // namespace phone
