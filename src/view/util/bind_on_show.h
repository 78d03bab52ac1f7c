#pragma once
// A page's bind that runs only while the page can be seen: a change that arrives while the page is hidden (a
// section or pane not on screen, or the whole window hidden or closing) is bound once, when the page shows.
// A page whose window has never been shown or hidden (a page being built, a test's page) binds at once.
#include <functional>
#include <optional>

#include <QObject>

#include "model/corvane_model.h"
#include "platform/state_holder.h"
#include "view_model/record_changes.h"

class QWidget;

class BindOnShow : public QObject {
public:
    BindOnShow(QWidget* page, std::function<void()> bind);
    // Binds now, or marks the page for a bind when it shows.
    void request();
    bool pending() const { return _pending; }
    // Whether a bind for page waits for it to show.
    static bool defers(const QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* _page;
    std::function<void()> _bind;
    bool _pending = false;
};

// A watcher for holder.watch(page, ...) that binds through a BindOnShow owned by the page.
std::function<void()> bindOnShow(QWidget* page, std::function<void()> bind);

// How a page follows the selected record: every published record is bound through a BindOnShow (at once while
// the page can be seen, else once when it shows), and the bind learns which fields differ from the record it
// bound last, so it sets only those. The first bind, and one after rebindAll(), sees every field changed.
// Records published while a burst of device input is handled (platform/input_burst.h) are bound once, the newest,
// when the burst ends: a link going off and on a hundred times in one read swaps nothing.
class RecordFollower : public QObject {
public:
    using Bind = std::function<void(const CorvaneModel& record, const RecordChanges& changes)>;

    // Watches holder for the life of page; binds nothing until the first request().
    RecordFollower(QWidget* page, StateHolder<CorvaneModelPtr>& holder, Bind bind);
    // Binds the holder's record now (at the end of a burst of device input), or when the page shows.
    void request();
    // Binds the holder's record now, shown or not (the page's first bind, as it is built).
    void bindNow();
    // The same, with every field taken as changed (a change the record does not carry: the language).
    void rebindAll();
    bool pending() const { return _show->pending(); }

private:
    void run();

    StateHolder<CorvaneModelPtr>& _holder;
    Bind _bind;
    BindOnShow* _show;
    // A copy of the record bound last, without its session (a hidden page must not keep a closed session
    // alive); the session is compared by address.
    std::optional<CorvaneModel> _bound;
    const void* _boundDevice = nullptr;
    bool _all = true;
};
