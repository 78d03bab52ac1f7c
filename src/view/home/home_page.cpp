/*
 * Provides the build and layout steps shared by the home pages. A change in a followed holder runs
 * the page's rebuild, which goes through beginBuild() and endBuild(); the latter calls the page's
 * place(), as every resize does. makeOverlays() has to come before the first build or resize,
 * because these steps use the overlays without null checks.
 */
#include "view/home/home_page.h"

#include <utility>

#include <QPainter>

#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "view/common/message_bar_host_widget.h"
#include "view/home/home_overlays.h"
#include "view/home/start_discovery_once.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"
#include "view_model/record_changes.h"

HomePage::HomePage(const PageServices& services, QWidget* parent)
    : QWidget(parent), _services(services), _backdrop(services.state) {
    startDiscoveryOnce(_services.manager);
}

bool HomePage::navigationLocked() const { return _services.firmware.value().navigationLocked; }

void HomePage::makeOverlays() {
    _busReset = new UsbBusResetOverlay(false, this);
    _loading = new LoadingOverlay(_services.state, _services.primaryColor, this);
    _messageBars = new MessageBarHostWidget(this);
}

void HomePage::followHolders(std::function<void()> rebuild) {
    _services.vm.holder().watch(this, [this, rebuild](const CorvaneModelPtr& next) {
        // Stored before any return, so each record is compared with the one just before it, even
        // when that one caused no rebuild.
        const CorvaneModelPtr before = std::exchange(_followed, next);
        // A knob turned on the speaker changes nothing the home shows around its sections (the control
        // page follows the levels itself).
        using M = CorvaneModel;
        if (before && next) {
            const RecordChanges c = RecordChanges::between(before.get(), *next);
            // A notification without any difference still rebuilds, and so does one where either
            // record is null. A change of volume together with another field does too.
            if (c.any() && c.onlyIn(&M::volume, &M::speakerBalance, &M::bassLevel, &M::chatVolume, &M::volumeBalance,
                                    &M::virtualSurround))
                return;
        }
        rebuild();
    });
    _services.firmware.state().watch(this, [rebuild](const FirmwareUpdateState&) { rebuild(); });
    _services.state.bluetoothAdapter.watch(this, [rebuild](const bool&) { rebuild(); });
    _services.state.bluetoothPairingGuidance.watch(this, [rebuild](const bool&) { rebuild(); });
    _services.state.diagnostic.watch(this, [rebuild](const bool&) { rebuild(); });
    _services.primaryColor.watch(this, [rebuild](const QColor&) { rebuild(); });
}

bool HomePage::beginBuild(QWidget* content, CorvaneModelPtr& record) {
    auto& vm = _services.vm;
    vm.setHomeContext(_messageBars);
    // May be null, while endBuild() takes a reference, so the page has to supply a record in that
    // case.
    record = vm.state();
    // The Bluetooth gates take the whole page; the wallpaper lies under everything else.
    const bool gated = _backdrop.refresh(this, record);
    content->setVisible(!gated);
    return gated;
}

void HomePage::endBuild(const CorvaneModel& record) {
    // Must come before place(): placeOverlays() raises the bus-reset layer only if it is already
    // shown.
    _busReset->setUnderUsbBusReset(record.underUsbBusReset);
    place();
}

void HomePage::placeBackdrop() { _backdrop.place(rect()); }

void HomePage::placeOverlays() {
    const QRect all = rect();
    _busReset->setGeometry(all);
    _loading->setGeometry(all);
    // The last one raised ends on top: the loading layer, then the bus reset, then the message
    // bars. A layer that is shown therefore covers the bars as well.
    _messageBars->raise();
    if (!_busReset->isHidden()) _busReset->raise();
    if (!_loading->isHidden()) _loading->raise();
}

void HomePage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(0xFF191919));
}

void HomePage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    place();
}
