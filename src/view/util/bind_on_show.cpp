#include "view/util/bind_on_show.h"

#include <QEvent>
#include <QWidget>

#include "platform/scheduler.h"

BindOnShow::BindOnShow(QWidget* page, std::function<void()> bind)
    : QObject(page), _page(page), _bind(std::move(bind)) {
    _page->installEventFilter(this);
}

bool BindOnShow::defers(const QWidget* page) {
    const QWidget* top = page->window();
    return top && top->isVisible() && !page->isVisible();
}

void BindOnShow::request() {
    if (defers(_page)) {
        _pending = true;
        return;
    }
    _pending = false;
    _bind();
}

bool BindOnShow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == _page && e->type() == QEvent::Show && _pending) {
        _pending = false;
        Scheduler::runGuarded(_bind, "bind on show");
    }
    return false;
}

std::function<void()> bindOnShow(QWidget* page, std::function<void()> bind) {
    auto* b = new BindOnShow(page, std::move(bind));
    return [b] { b->request(); };
}
