#include "view/firmware/firmware_loading_dialog.h"

#include <QPainter>

#include "state/theme/look.h"
#include "view/common/message_bar_host_widget.h"
#include "view/navigation/navigator.h"

FirmwareLoadingSpinner::FirmwareLoadingSpinner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FirmwareLoadingDialog"));
    setFixedSize(48, 48);
    setAttribute(Qt::WA_TranslucentBackground);
    _ticker = scheduler().periodic(Millis(50), this, [this] {
        _angle = (_angle + 24) % 360;
        update();
    });
}

FirmwareLoadingSpinner::~FirmwareLoadingSpinner() { _ticker.cancel(); }

void FirmwareLoadingSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look().myColorPrimary(), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(4, 4, width() - 8, height() - 8), -_angle * 16, 270 * 16);
}

QPointer<QWidget> showFirmwareLoadingDialog(QWidget* context) {
    Navigator* nav = Navigator::of(context);
    if (!nav) return {};
    auto spinner = std::make_shared<QPointer<QWidget>>();
    auto route = std::make_shared<Route>(
        QString(),
        [spinner](Route&) {
            auto* w = new FirmwareLoadingSpinner;
            *spinner = w;
            return w;
        },
        Route::Kind::overlay);
    route->barrierDismissible = false;
    route->barrierColor = QColor(0, 0, 0, 102);
    route->transition = RouteTransition::none;
    nav->push(route);
    return *spinner;
}

void closeFirmwareLoadingDialog(const QPointer<QWidget>& dialog) {
    if (!dialog) return;
    Navigator* nav = Navigator::of(dialog);
    if (!nav) return;
    Route* top = nav->currentRoute();
    if (top && top->page() == dialog.data()) {
        // A message raised while the dialog was up shows on it; it stays for the rest of its time on the page
        // beneath. The dialog's frame is only deleted later, so its host outlives the pop.
        QPointer<MessageBarHostWidget> bars =
            top->container() ? top->container()->findChild<MessageBarHostWidget*>(QString(), Qt::FindDirectChildrenOnly)
                             : nullptr;
        nav->pop();
        if (bars && bars->hasBar()) bars->handBarTo(MessageBarHostWidget::of(nav));
        return;
    }
    // Another dialog lies over it: closed once that one has gone.
    scheduler().singleShot(Millis(100), dialog.data(), [dialog] { closeFirmwareLoadingDialog(dialog); });
}

QObject* firmwareFlowContext() {
    static QObject* context = new QObject;
    return context;
}
