/*
 * Makes three widgets for embedding: a device dropdown that follows the view-model's record, a
 * firmware banner with side margins, and an about pane. The caller's parent is handed to each one.
 */
#include "view/settings/settings_slots.h"

#include <QHBoxLayout>

#include "view/about/about_app.h"
#include "view/control/control_card_slots.h"
#include "view/shared/device_select_dropdown_button_menu.h"
#include "view/util/bind_on_show.h"
#include "view_model/qor_control_view_model.h"

QWidget* makeDeviceSelectDropdown(QorControlViewModel& vm, CorvaneListManager& registry, QWidget* parent) {
    auto* dropdown = new DeviceSelectDropdownButtonMenu(vm, registry, parent);
    // A null record is shown as a default-constructed CorvaneModel, so bind() gets a valid
    // reference.
    auto bind = [dropdown](const CorvaneModelPtr& m) { dropdown->bind(m ? *m : CorvaneModel()); };
    bind(vm.state());
    // The record passed in is ignored: the bind reads vm.state() when it runs, and vm has to be
    // alive then.
    vm.holder().watch(dropdown, [later = bindOnShow(dropdown, [bind, pvm = &vm] { bind(pvm->state()); })](
                                    const CorvaneModelPtr&) { later(); });
    return dropdown;
}

QWidget* makeNewFirmwareBannerSlot(const ControlContext& services, FirmwareUpdateService& firmware, QWidget* parent) {
    // The banner of the control page, with 16 on its left and right.
    auto* box = new QWidget(parent);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(16, 0, 16, 0);
    l->addWidget(newFirmwareBannerSlot(services, firmware, box));
    return box;
}

QWidget* makeAboutAppPane(const PageServices& services, QWidget* parent) {
    return new AboutApp({services.state, services.primaryColor, services.globalState, services.registry}, parent);
}
