#include "view/common/menu_follower.h"

#include <algorithm>

#include <QEvent>
#include <QMenu>
#include <QWidget>

#include "platform/scheduler.h"

MenuFollower::MenuFollower(QWidget* button, std::function<QMenu*()> menu, int margin)
    : QObject(button), _button(button), _menu(std::move(menu)), _margin(margin) {
    watchChain();
}

void MenuFollower::watchChain() {
    for (const QPointer<QWidget>& w : _watched)
        if (w) w->removeEventFilter(this);
    _watched.clear();
    for (QWidget* w = _button; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        _watched.emplace_back(w);
    }
}

bool MenuFollower::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange: watchChain(); [[fallthrough]];
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Hide:
    case QEvent::Show: follow(); break;
    default: break;
    }
    return false;
}

void MenuFollower::follow() {
    if (_pending) return;
    QMenu* m = _menu();
    if (!m || !m->isVisible()) return;
    _pending = true;
    scheduler().nextTurn(this, [this] {
        _pending = false;
        QMenu* shown = _menu();
        if (!shown || !shown->isVisible()) return;
        if (inView(_button)) showUnder(shown, _button, _margin);
        else shown->hide();
    });
}

bool MenuFollower::inView(const QWidget* button) {
    return button->isVisible() && !button->visibleRegion().isEmpty();
}

QRect MenuFollower::placeFor(QSize menu, const QRect& button, const QRect& outer, int margin) {
    const QRect window = outer.width() > menu.width() + 2 * margin ? outer.adjusted(margin, 0, -margin, 0) : outer;
    QRect r(QPoint(button.left(), button.bottom() + 1), menu);
    // Left of the window's right edge, right of its left edge (a menu wider than the window keeps the left).
    if (r.right() > window.right()) r.moveRight(window.right());
    if (r.left() < window.left()) r.moveLeft(window.left());
    // Above the button where the room below is too small and above there is enough; else as low as fits.
    if (r.bottom() > window.bottom()) {
        if (button.top() - menu.height() >= window.top()) r.moveBottom(button.top() - 1);
        else r.moveTop(std::max(window.top(), window.bottom() - menu.height() + 1));
    }
    return r;
}

void MenuFollower::showUnder(QMenu* menu, QWidget* button, int margin) {
    // A button that is not in view (its page scrolled away) has no place to stand under.
    if (!inView(button)) return;
    const QWidget* window = button->window();
    const QRect inWindow(window->mapToGlobal(QPoint()), window->size());
    const QRect at(button->mapToGlobal(QPoint()), button->size());
    // popup() on an open menu only places it again: one rule for the first place and every later one.
    menu->popup(placeFor(menu->sizeHint(), at, inWindow, margin).topLeft());
}
