#pragma once
// A page's bind that runs only while the page can be seen: a change that arrives while the page is hidden in
// a shown window (a section or pane not on screen) is bound once, when the page shows. Out of a shown window
// (a page being built, a test's page never shown) it binds at once, as before.
#include <functional>

#include <QObject>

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
