/*
 * Delays a page's bind until the page can be seen and tells it which record fields changed. A
 * published record passes through InputBurst to BindOnShow::request(), which either runs the bind
 * or sets a flag that the page's Show event picks up. Either way run() reads the holder at that
 * moment, so records skipped meanwhile are never bound.
 */
#include "view/util/bind_on_show.h"

#include <QEvent>
#include <QWidget>

#include "platform/input_burst.h"
#include "platform/scheduler.h"

BindOnShow::BindOnShow(QWidget* page, std::function<void()> bind)
    : QObject(page), _page(page), _bind(std::move(bind)) {
    _page->installEventFilter(this);
}

bool BindOnShow::defers(const QWidget* page) {
    if (page->isVisible()) return false;
    const QWidget* top = page->window();
    // A window that was shown or hidden takes its binds when it shows (again): a closing window binds nothing.
    return top && (top->isVisible() || top->testAttribute(Qt::WA_WState_ExplicitShowHide));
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
        // Cleared before the bind runs, so a request made by the bind itself is not wiped out
        // afterwards.
        _pending = false;
        Scheduler::runGuarded(_bind, "bind on show");
    }
    return false;
}

std::function<void()> bindOnShow(QWidget* page, std::function<void()> bind) {
    auto* b = new BindOnShow(page, std::move(bind));
    // The page owns b, so the returned function must not be called once the page is gone.
    return [b] { b->request(); };
}

RecordFollower::RecordFollower(QWidget* page, StateHolder<CorvaneModelPtr>& holder, Bind bind)
    : QObject(page), _holder(holder), _bind(std::move(bind)), _show(new BindOnShow(page, [this] { run(); })) {
    _holder.watch(this, [this](const CorvaneModelPtr&) { request(); });
}

void RecordFollower::request() {
    InputBurst::runAtEnd(this, [this] { _show->request(); });
}

void RecordFollower::bindNow() { run(); }

void RecordFollower::rebindAll() {
    _all = true;
    _show->request();
}

void RecordFollower::run() {
    // Stands in for a missing record, so the bind gets a valid reference.
    static const CorvaneModel blank;
    const CorvaneModelPtr now = _holder.value();
    const CorvaneModel& record = now ? *now : blank;
    RecordChanges changes = _all || !_bound ? RecordChanges::all() : RecordChanges::between(&*_bound, record);
    // The kept copy has lost its corvaneDevice, so comparing the records cannot judge that field;
    // the address kept beside it does.
    changes.set(&CorvaneModel::corvaneDevice, _all || !_bound || _boundDevice != record.corvaneDevice.get());
    // Cleared before _bind, so a rebindAll() made during the bind still counts.
    _all = false;
    _bound = record;
    _bound->corvaneDevice.reset();
    _boundDevice = record.corvaneDevice.get();
    _bind(record, changes);
}
