#include "view/firmware/firmware_update_screen.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "state/theme/app_theme.h"
#include "view/firmware/firmware_update_pages.h"
#include "view/shared/firmware_update_container.h"
#include "view/shared/on_window_close_dialog.h"
#include "view/util/bind_on_show.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

bool FirmwareUpdateScreen::isPickingFile = false;
bool FirmwareUpdateScreen::isWindowCloseDialogShown = false;

FirmwareUpdateScreen::FirmwareUpdateScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FirmwareUpdateScreen"));
    _editingPathController = new TextEditingController(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("firmwareScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    _scroll->viewport()->setAutoFillBackground(false);
    l->addWidget(_scroll);

    auto& service = firmwareService();
    _shown = service.value().updateScreen;
    _page = makePage(_shown, _editingPathController);
    _scroll->setWidget(_page);
    _page->build(service.value());
    service.state().watch(this, [this](const FirmwareUpdateState& s) { rebuild(s); });
    // The top page's link follows the selected device.
    qorControlViewModelProvider().holder().watch(this, [bind = bindOnShow(this, [this] {
                                                           if (_page) _page->build(firmwareService().value());
                                                       })](const CorvaneModelPtr&) { bind(); });
    windowService().addListener(this);
}

FirmwareUpdateScreen::~FirmwareUpdateScreen() { windowService().removeListener(this); }

FirmwareUpdatePage* FirmwareUpdateScreen::makePage(FirmwareUpdateScreenType type, TextEditingController* path) {
    using S = FirmwareUpdateScreenType;
    switch (type) {
        case S::top: return new FirmwareUpdateScreenPortal(path);
        case S::transmitter: return new FirmwareUpdateScreenTransmitter;
        case S::neckspeaker: return new FirmwareUpdateScreenNeckspeaker;
        case S::updating: return new FirmwareUpdateScreenUpdating;
        case S::upToDate: return new FirmwareUpdateScreenUpToDate;
        case S::download: return new FirmwareUpdateDownloadScreen;
        case S::transmitterSelect: return new FirmwareUpdateScreenBleTransmitter;
        case S::error: break;
    }
    return new FirmwareUpdateScreenError;
}

void FirmwareUpdateScreen::rebuild(const FirmwareUpdateState& state) {
    if (!_page || state.updateScreen != _shown) {
        // A new page with a fresh state; the old one goes once its running handlers have returned.
        _shown = state.updateScreen;
        if (_page) {
            _page->retire();
            _scroll->takeWidget();
            _page->hide();
            _page->deleteLater();
        }
        _page = makePage(_shown, _editingPathController);
        _scroll->setWidget(_page);
        _scroll->verticalScrollBar()->setValue(0);
    }
    _page->build(state);
}

void FirmwareUpdateScreen::onWindowClose() {
    if (isWindowCloseDialogShown) return;
    isWindowCloseDialogShown = true;
    OnWindowCloseDialog::show(this, [] { isWindowCloseDialogShown = false; });
}
