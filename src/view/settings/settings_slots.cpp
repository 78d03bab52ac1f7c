/*
 * Creates small widgets that the settings pages embed, passing on the caller's parent: a box with
 * the current device's name, a slot held at zero height and the about pane. Only the name box
 * follows the view model.
 */
#include "view/settings/settings_slots.h"

#include <QHBoxLayout>
#include <QLabel>

#include "view/about/about_app.h"
#include "view/settings/settings_widgets.h"
#include "view_model/qor_control_view_model.h"

QWidget* makeDeviceSelectDropdown(QWidget* parent) {
    // Stand-in: the selected device's name, until the drop-down of the home area is here.
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("DeviceSelectDropdownButtonMenu"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* name = plainLabel(QString(), MyTextStyles::titleMedium(), box);
    row->addWidget(name);
    // One lambda serves both the first display and later changes, so the two cannot differ. A null
    // record clears the name.
    auto show = [name](const CorvaneModelPtr& m) { name->setText(m ? m->name : QString()); };
    auto& vm = qorControlViewModelProvider();
    show(vm.state());
    vm.holder().watch(box, show);
    return box;
}

QWidget* makeNewFirmwareBannerSlot(QWidget* parent) {
    auto* slot = new QWidget(parent);
    slot->setObjectName(QStringLiteral("NewFirmwareUpdateAvailableButton"));
    auto* l = new QHBoxLayout(slot);
    l->setContentsMargins(16, 0, 16, 0);
    slot->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    slot->setMaximumHeight(0);
    return slot;
}

QWidget* makeAboutAppPane(QWidget* parent) { return new AboutApp(parent); }
