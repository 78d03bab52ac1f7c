#include "view/common/scroll_area_look.h"

#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// What a transparent background gives a widget: the background roles the plain style fills with, cleared.
void clearBackground(QWidget* w) {
    QPalette p = w->palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button, w->backgroundRole(), QPalette::Window})
        p.setBrush(role, Qt::transparent);
    w->setPalette(p);
    w->setAutoFillBackground(false);
}

constexpr char kBarRule[] = "QScrollBar { background: transparent; }";
}  // namespace

namespace ScrollAreaLook {

void apply(QScrollArea* area) {
    if (!area) return;
    area->setFrameShape(QFrame::NoFrame);
    // The area and its view share one palette, the view's own background role left without a brush.
    QWidget* view = area->viewport();
    QPalette p = area->palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button, area->backgroundRole(), QPalette::Window})
        p.setBrush(role, Qt::transparent);
    p.setBrush(view->backgroundRole(), Qt::NoBrush);
    area->setPalette(p);
    view->setPalette(p);
    view->setAutoFillBackground(false);
    // What the view holds (setWidget fills its background) and the area's own bars.
    for (QWidget* held : view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) clearBackground(held);
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
        if (bar && bar->styleSheet().isEmpty()) bar->setStyleSheet(QString::fromLatin1(kBarRule));
}

QString styleSheet() {
    return QStringLiteral("QScrollArea { background: transparent; border: none; }"
                          "QScrollArea > QWidget > QWidget { background: transparent; }");
}

}  // namespace ScrollAreaLook
