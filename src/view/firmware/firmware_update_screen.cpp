/*
 * Keeps one firmware page inside a scroll area in step with the published update state. A state
 * change goes through rebuild(), which swaps the page when the screen type differs from _shown and
 * then hands the record to the page's build(). A device change, a rescale or a font change only
 * repeats build() on the current page. The path controller belongs to the section rather than to a
 * page, so its text outlives page swaps. Close requests arrive through the window listener and end
 * in a dialog guarded by a static flag.
 */
#include "view/firmware/firmware_update_screen.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "state/theme/app_theme.h"
#include "view/common/overlay_scroll_bar.h"
#include "view/common/scroll_area_look.h"
#include "view/firmware/firmware_update_pages.h"
#include "view/shared/firmware_update_container.h"
#include "view/shared/on_window_close_dialog.h"
#include "view/util/bind_on_show.h"
#include "view/util/size_extension.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

bool FirmwareUpdateScreen::isPickingFile = false;
bool FirmwareUpdateScreen::isWindowCloseDialogShown = false;

FirmwareUpdateScreen::FirmwareUpdateScreen(const PageServices& services, QWidget* parent)
    : QWidget(parent), _services(services) {
    setObjectName(QStringLiteral("FirmwareUpdateScreen"));
    _editingPathController = new TextEditingController(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("firmwareScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OverlayScrollBar::attach(_scroll);
    l->addWidget(_scroll);

    auto& service = _services.firmware;
    _shown = service.value().updateScreen;
    _page = makePage(_services, _shown, _editingPathController);
    _scroll->setWidget(_page);
    ScrollAreaLook::apply(_scroll);
    _page->build(service.value());
    service.state().watch(this, [this](const FirmwareUpdateState& s) { rebuild(s); });
    // The top page's link follows the selected device.
    _services.vm.holder().watch(this, [bind = bindOnShow(this, [this] {
                                           if (_page) _page->build(_services.firmware.value());
                                       })](const CorvaneModelPtr&) { bind(); });
    // The page is built in the scaled lengths: built again after a rescale or a font change.
    SizeExtension::onRescaleRebuild(this, [this] {
        if (_page) _page->build(_services.firmware.value());
    });
    // Registered with a bare this, so the destructor has to remove it again; a leftover entry
    // would be called on a destroyed screen.
    _services.window.addListener(this);
}

FirmwareUpdateScreen::~FirmwareUpdateScreen() { _services.window.removeListener(this); }

FirmwareUpdatePage* FirmwareUpdateScreen::makePage(const PageServices& services, FirmwareUpdateScreenType type,
                                                   TextEditingController* path) {
    using S = FirmwareUpdateScreenType;
    switch (type) {
        case S::top: return new FirmwareUpdateScreenPortal(services, path);
        case S::transmitter: return new FirmwareUpdateScreenTransmitter(services);
        case S::neckspeaker: return new FirmwareUpdateScreenNeckspeaker(services);
        case S::updating: return new FirmwareUpdateScreenUpdating(services);
        case S::upToDate: return new FirmwareUpdateScreenUpToDate(services);
        case S::download: return new FirmwareUpdateDownloadScreen(services);
        case S::transmitterSelect: return new FirmwareUpdateScreenBleTransmitter(services);
        // Leaves the switch for the return below it, so a value outside the enumerators also ends
        // on the error page and the result is never null.
        case S::error: break;
    }
    return new FirmwareUpdateScreenError(services);
}

void FirmwareUpdateScreen::rebuild(const FirmwareUpdateState& state) {
    if (!_page || state.updateScreen != _shown) {
        // A new page with a fresh state; the old one goes once its running handlers have returned.
        _shown = state.updateScreen;
        if (_page) {
            // Marked first, so that a handler still running in the old page can tell from
            // isShown() that it has been replaced.
            _page->retire();
            // Takes the old page out of the area's ownership. Without this, setWidget() below
            // would delete it at once, possibly inside one of its own handlers, instead of leaving
            // that to deleteLater().
            _scroll->takeWidget();
            _page->hide();
            _page->deleteLater();
        }
        _page = makePage(_services, _shown, _editingPathController);
        _scroll->setWidget(_page);
        ScrollAreaLook::apply(_scroll);
        _scroll->verticalScrollBar()->setValue(0);
    }
    _page->build(state);
}

void FirmwareUpdateScreen::onWindowClose() {
    if (isWindowCloseDialogShown) return;
    isWindowCloseDialogShown = true;
    // The callback captures nothing, so it can reset the flag even if this screen is gone by then.
    OnWindowCloseDialog::show(this, [] { isWindowCloseDialogShown = false; });
}
