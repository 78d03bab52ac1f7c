/*
 * Draws a custom title bar and turns mouse input on it into window operations. The buttons and the
 * bar keep no window state: clicks, drags and double clicks go to windowService(), which is also
 * asked whether the window is maximised. Colours and texts that depend on theme or language are
 * set in restyle(), which the constructor calls last and which must be called again after such a
 * change.
 */
#include "view/shell/title_bar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "gen/asset_gen_image.h"
#include "l10n/app_localizations.h"
#include "state/theme/look.h"
#include "view/theme/my_text_styles.h"
#include "view/util/window_service.h"

namespace {
constexpr AssetGenImage titleIcon("images/036_title_icon.png");
}

TitleBarButton::TitleBarButton(Kind kind, QWidget* parent) : TapButton(parent), _kind(kind) {
    setCursor(Qt::ArrowCursor);
    // Makes Qt repaint the button when the pointer enters or leaves; paintEvent reads underMouse()
    // and would otherwise show an outdated highlight.
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
}

void TitleBarButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // QColor built from a plain number ignores the alpha byte, so the translucent white has to go
    // through fromRgba: 0x22 is 34 of 255, about 13 percent. The close button's red is opaque.
    if (underMouse()) p.fillRect(rect(), _kind == Kind::close ? QColor(0xFFC42B1C) : QColor::fromRgba(0x22FFFFFF));
    // White icons of size 12.
    const QRectF icon(QPointF((width() - 12) / 2.0, (height() - 12) / 2.0), QSizeF(12, 12));
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(Qt::NoBrush);
    // In the 46 by 32 button the icon square starts at (17, 10). The minimise line then runs from
    // x 18 to 28 at y 16, and the maximise outline, inset by 1.5 on each side, measures 9 by 9.
    switch (_kind) {
        case Kind::minimize: p.drawLine(QPointF(icon.left() + 1, icon.center().y()), QPointF(icon.right() - 1, icon.center().y())); break;
        case Kind::maximize: p.drawRect(icon.adjusted(1.5, 1.5, -1.5, -1.5)); break;
        case Kind::close:
            p.drawLine(icon.topLeft() + QPointF(1.5, 1.5), icon.bottomRight() - QPointF(1.5, 1.5));
            p.drawLine(icon.topRight() + QPointF(-1.5, 1.5), icon.bottomLeft() + QPointF(1.5, -1.5));
            break;
    }
}

TitleBar::TitleBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("titleBar"));
    setFixedHeight(barHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 0, 0);
    row->setSpacing(0);
    _icon = new QLabel(this);
    _icon->setFixedSize(16, 16);
    _icon->setPixmap(titleIcon.pixmap().scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row->addWidget(_icon);
    row->addSpacing(8);
    _title = new QLabel(QStringLiteral("CORVANE Engine"), this);
    _title->setObjectName(QStringLiteral("titleBarTitle"));
    // Needed for the Window colour that restyle() puts in the label's palette; without it the
    // label would not fill its background.
    _title->setAutoFillBackground(true);
    row->addWidget(_title);
    // Takes up the spare width, which keeps the buttons at the right edge.
    row->addStretch(1);
    // Our window is frameless on every platform here, so the bar carries the window buttons itself.
    _min = new TitleBarButton(TitleBarButton::Kind::minimize, this);
    _max = new TitleBarButton(TitleBarButton::Kind::maximize, this);
    _close = new TitleBarButton(TitleBarButton::Kind::close, this);
    row->addWidget(_min);
    row->addWidget(_max);
    row->addWidget(_close);
    connect(_min, &QAbstractButton::clicked, this, [] { windowService().minimize(); });
    connect(_max, &QAbstractButton::clicked, this, [] { toggleMaximize(); });
    connect(_close, &QAbstractButton::clicked, this, [] { windowService().close(); });
    // Comes last because it touches the title and all three buttons, which must exist by then.
    restyle();
}

TitleBarButton* TitleBar::button(TitleBarButton::Kind kind) const {
    switch (kind) {
        case TitleBarButton::Kind::minimize: return _min;
        case TitleBarButton::Kind::maximize: return _max;
        case TitleBarButton::Kind::close: return _close;
    }
    // Reached only for a value outside the enumeration.
    return nullptr;
}

void TitleBar::restyle() {
    const AppLocalizations& t = AppLocalizations::of();
    _min->setAccessibleName(t.shellMinimize());
    _max->setAccessibleName(t.shellMaximize());
    _close->setAccessibleName(t.shellClose());
    // The style is applied before the palette is read, so what it may have set there is kept and
    // only the Window colour is replaced.
    MyTextStyles::titleBarTitle().applyTo(_title);
    // The title sits on a fixed dark surface whatever the theme.
    QPalette p = _title->palette();
    p.setColor(QPalette::Window, QColor(0xFF191919));
    _title->setPalette(p);
    // paintEvent asks look() for the bar's colour each time, so a repaint is enough to show a new
    // theme.
    update();
}

// Asks the window service for the current state instead of remembering it, so it stays right when
// the window was maximised by other means.
void TitleBar::toggleMaximize() {
    auto& ws = windowService();
    if (ws.isMaximized()) ws.unmaximize();
    else ws.maximize();
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), look().myColorTitleBarBackground());
}

void TitleBar::mousePressEvent(QMouseEvent* e) {
    // Presses on the icon and title arrive here too, since a plain QLabel passes them to its
    // parent; the buttons keep theirs.
    if (e->button() == Qt::LeftButton) windowService().startDragging();
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt reports the second press of a double click as this event, not as another press, so
    // toggling does not start a second drag.
    if (e->button() == Qt::LeftButton) toggleMaximize();
}
