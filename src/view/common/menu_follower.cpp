#include "view/common/menu_follower.h"

#include <QEvent>
#include <QMenu>
#include <QWidget>

#include "platform/scheduler.h"

MenuFollower::MenuFollower(QWidget* button, std::function<QMenu*()> menu)
    : QObject(button), _button(button), _menu(std::move(menu)) {
    button->installEventFilter(this);
}

bool MenuFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _button && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) follow();
    return false;
}

void MenuFollower::follow() {
    if (_pending) return;
    QMenu* m = _menu();
    if (!m || !m->isVisible()) return;
    _pending = true;
    scheduler().nextTurn(this, [this] {
        _pending = false;
        if (QMenu* shown = _menu(); shown && shown->isVisible()) showUnder(shown, _button);
    });
}

void MenuFollower::showUnder(QMenu* menu, QWidget* button) {
    // A button that is not shown (its page scrolled away) has no place on the screen to stand under.
    if (!button->isVisible()) return;
    // popup() on an open menu only places it again: one rule (kept inside the screen) for the first place and
    // every later one.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}
