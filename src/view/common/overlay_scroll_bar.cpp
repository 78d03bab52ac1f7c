/*
 * Lays a thin vertical scroll bar over a scroll area's viewport, so it takes no width from the
 * content. The area's own bar is hidden but still supplies the range and steps, which follow
 * copies, while value changes pass both ways. Resizes and layout requests place the bar at once
 * and copy the rest a turn later.
 */
#include "view/common/overlay_scroll_bar.h"

#include <QEvent>
#include <QScrollArea>

#include "platform/scheduler.h"

QString OverlayScrollBar::styleSheet() {
    return QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,90); border-radius: 4px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");
}

OverlayScrollBar* OverlayScrollBar::attach(QScrollArea* area) {
    if (!area) return nullptr;
    // Repeated calls return the same bar. Only direct children count, so the bar of a nested
    // scroll area is not mistaken for this one.
    if (auto* existing = area->findChild<OverlayScrollBar*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
    return new OverlayScrollBar(area);
}

OverlayScrollBar::OverlayScrollBar(QScrollArea* area) : QScrollBar(Qt::Vertical, area), _area(area) {
    setObjectName(QStringLiteral("overlayScrollBar"));
    setStyleSheet(styleSheet());
    setCursor(Qt::ArrowCursor);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* own = area->verticalScrollBar();
    // The area sets its bar's range and then its page step: the range is taken at once (the value must not be
    // held to the old one), the page step, which the handle's length is drawn from, once the area is done.
    connect(own, &QScrollBar::rangeChanged, this, [this] {
        follow();
        followLater();
    });
    connect(own, &QScrollBar::valueChanged, this, [this](int v) {
        if (value() != v) setValue(v);
    });
    connect(this, &QScrollBar::valueChanged, own, [own](int v) {
        if (own->value() != v) own->setValue(v);
    });
    area->installEventFilter(this);
    follow();
}

bool OverlayScrollBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _area && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        place();
        followLater();
    }
    return QScrollBar::eventFilter(watched, event);
}

void OverlayScrollBar::follow() {
    const QScrollBar* own = _area->verticalScrollBar();
    // The range must precede the value: with 0 to 100 still set, a value of 150 would be held at
    // 100 and sent back to the area.
    setRange(own->minimum(), own->maximum());
    setPageStep(own->pageStep());
    setSingleStep(own->singleStep());
    setValue(own->value());
    setVisible(own->maximum() > own->minimum());
    place();
}

void OverlayScrollBar::followLater() {
    // Several requests within one turn share a single copy.
    if (_followPending) return;
    _followPending = true;
    scheduler().nextTurn(this, [this] {
        // Cleared first, so a request raised during follow is queued, not dropped.
        _followPending = false;
        follow();
    });
}

void OverlayScrollBar::place() {
    const QRect view = _area->viewport()->geometry();
    // QRect::right() is the last pixel inside: 299 for a width of 300 from 0, hence the added 1.
    setGeometry(view.right() + 1 - thickness, view.top(), thickness, view.height());
    raise();
}
