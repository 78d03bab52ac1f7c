#include "view/navigation/keyboard_focus.h"

#include <algorithm>
#include <limits>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>

#include "view/navigation/navigator.h"

namespace {
constexpr char kAnswersEscape[] = "answersEscape";
constexpr char kKeepsKeys[] = "keepsKeys";

// Focus that leaves for a popup or another window and comes back keeps the way it came (a menu opened by
// Space returns to a marked button).
bool returns(Qt::FocusReason r) { return r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason; }

// The mark: a 2-px rounded outline along the control's edge, above its children, never taking the pointer.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget* control) : QWidget(control) {
        setObjectName(QStringLiteral("keyboardFocusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(KeyboardFocus::markColor), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
};

// The children of w that are shown, in screen order: sorted by their tops, gathered into rows (a child whose
// top lies above the middle of the row's first child belongs to that row), each row left to right.
QList<QWidget*> shownChildrenInOrder(const QWidget* w) {
    QList<QWidget*> kids;
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (c && !c->isWindow() && !c->isHidden()) kids.push_back(c);
    }
    std::stable_sort(kids.begin(), kids.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QList<QWidget*> out;
    for (qsizetype i = 0; i < kids.size();) {
        const QRect first = kids[i]->geometry();
        qsizetype j = i + 1;
        while (j < kids.size() && kids[j]->y() < first.top() + first.height() / 2) ++j;
        QList<QWidget*> row = kids.mid(i, j - i);
        std::stable_sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        out.append(row);
        i = j;
    }
    return out;
}

// A widget a graphics view shows (the turned equaliser dialog) lives in a window of its own, the view's content.
QGraphicsView* viewShowing(const QWidget* window) {
    const QGraphicsProxyWidget* p = window->graphicsProxyWidget();
    if (!p || !p->scene() || p->scene()->views().isEmpty()) return nullptr;
    return p->scene()->views().first();
}

// What holds w on the screen: its parent, or for a view's content the view.
QWidget* holderOf(const QWidget* w) {
    if (w->isWindow())
        if (QGraphicsView* v = viewShowing(w)) return v;
    return w->parentWidget();
}

// The window w is seen in.
QWidget* shownWindow(QWidget* w) {
    QWidget* window = w->window();
    while (QGraphicsView* v = viewShowing(window)) window = v->window();
    return window;
}

bool holds(const QWidget* scope, const QWidget* w) {
    for (const QWidget* at = w; at; at = holderOf(at))
        if (at == scope) return true;
    return false;
}

// The widgets a view shows through proxies, in the scene's order.
QList<QWidget*> shownThrough(const QWidget* w) {
    QList<QWidget*> out;
    auto* v = qobject_cast<const QGraphicsView*>(w);
    if (!v || !v->scene()) return out;
    for (QGraphicsItem* item : v->scene()->items(Qt::AscendingOrder))
        if (item->isWidget())
            if (auto* p = qobject_cast<QGraphicsProxyWidget*>(static_cast<QGraphicsWidget*>(item)))
                if (p->widget() && p->isVisible()) out.push_back(p->widget());
    return out;
}

// The control keys go to: through a view, the focus inside the content its scene shows.
QWidget* keyTarget(QWidget* w) {
    for (int depth = 0; depth < 4; ++depth) {
        auto* v = qobject_cast<QGraphicsView*>(w);
        QGraphicsItem* item = v && v->scene() ? v->scene()->focusItem() : nullptr;
        auto* p = item && item->isWidget() ? qobject_cast<QGraphicsProxyWidget*>(static_cast<QGraphicsWidget*>(item)) : nullptr;
        if (!p || !p->widget()) break;
        w = p->widget()->focusWidget() ? p->widget()->focusWidget() : p->widget();
    }
    return w;
}

// Every shown widget under w (w first), each container before its children; a view's content after the view.
void collect(QWidget* w, std::vector<QWidget*>& out) {
    out.push_back(w);
    for (QWidget* c : shownChildrenInOrder(w)) collect(c, out);
    for (QWidget* c : shownThrough(w)) collect(c, out);
}

QString nameOf(const QWidget* w) {
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return w->objectName();
}

// The navigator of w's window whose top route is a dialog, innermost first; nullptr when no dialog is open.
Navigator* dialogNavigator(const QWidget* window) {
    Navigator* found = nullptr;
    for (Navigator* n : window->findChildren<Navigator*>())
        if (!n->isHidden() && n->currentRoute() && n->currentRoute()->isOverlay() && n->currentRoute()->container())
            found = n;
    return found;
}

// The page the user sees on top: the current route of the innermost shown navigator.
QWidget* topPage(const QWidget* window) {
    QWidget* page = nullptr;
    for (Navigator* n : window->findChildren<Navigator*>())
        if (n->isVisible() && n->currentRoute() && n->currentRoute()->container()) page = n->currentRoute()->container();
    return page;
}

// A text field that takes Tab as text: an editable multi-line edit (a read-only one passes Tab on).
bool takesTab(const QWidget* w) {
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly() && !t->tabChangesFocus();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly() && !t->tabChangesFocus();
    return false;
}

bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
}  // namespace

KeyboardFocus::KeyboardFocus() : QObject(qApp) { qApp->installEventFilter(this); }

KeyboardFocus& KeyboardFocus::self() {
    static QPointer<KeyboardFocus> instance;
    if (!instance) instance = new KeyboardFocus;
    return *instance;
}

void KeyboardFocus::ensureInstalled() {
    if (qApp) self();
}

QWidget* KeyboardFocus::marked() {
    if (!qApp) return nullptr;
    QWidget* m = self()._marked;
    return m && m->hasFocus() ? m : nullptr;
}

void KeyboardFocus::focus(QWidget* w, bool keyboard) {
    if (!w) return;
    KeyboardFocus& k = self();
    const bool was = k._moving;
    k._moving = keyboard;
    const Qt::FocusReason reason = keyboard ? Qt::TabFocusReason : Qt::OtherFocusReason;
    // Inside what a view shows, the view takes the focus first: its scene then passes it on.
    std::vector<QWidget*> views;
    for (QGraphicsView* v = viewShowing(w->window()); v; v = viewShowing(v->window())) views.push_back(v);
    for (auto v = views.rbegin(); v != views.rend(); ++v)
        if (!(*v)->hasFocus()) (*v)->setFocus(reason);
    w->setFocus(reason);
    k._moving = was;
    // Focus already there sends no focus event.
    if (w->hasFocus()) k.setMarked(keyboard ? w : nullptr);
}

bool KeyboardFocus::isTabStop(const QWidget* w) {
    return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           !qobject_cast<const QScrollArea*>(w) && shownThrough(w).isEmpty() && !w->focusProxy() && w->width() > 0 &&
           w->height() > 0;
}

std::vector<QWidget*> KeyboardFocus::tabStops(QWidget* scope) {
    std::vector<QWidget*> all;
    if (scope) collect(scope, all);
    std::erase_if(all, [](QWidget* w) { return !isTabStop(w); });
    return all;
}

QWidget* KeyboardFocus::scopeOf(QWidget* w) {
    if (!w) return nullptr;
    QWidget* window = shownWindow(w);
    if (Navigator* n = dialogNavigator(window)) return n->currentRoute()->container();
    return window;
}

void KeyboardFocus::setAnswersEscape(QAbstractButton* b, bool answers) {
    if (b) b->setProperty(kAnswersEscape, answers);
}

void KeyboardFocus::setKeepsKeys(QWidget* w) {
    if (w) w->setProperty(kKeepsKeys, true);
}

bool KeyboardFocus::answersEscape(const QWidget* w) { return w && w->property(kAnswersEscape).toBool(); }

void KeyboardFocus::setMarked(QWidget* w) {
    _marked = w;
    if (_mark && _mark->parentWidget() != w) delete _mark.data();
    if (!w) return;
    if (!_mark) _mark = new FocusMark(w);
    _mark->setGeometry(w->rect());
    _mark->raise();
    _mark->show();
    // The control the keyboard reached is in view in every scrolling area around it.
    for (QWidget* a = w->parentWidget(); a; a = a->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(a)) area->ensureWidgetVisible(w, 0, 0);
}

bool KeyboardFocus::moveFocus(QWidget* from, bool forward) {
    QWidget* scope = scopeOf(from);
    if (!scope) return false;
    std::vector<QWidget*> all;
    collect(scope, all);
    const auto at = std::find(all.begin(), all.end(), from);
    const long n = long(all.size());
    const long start = at == all.end() ? (forward ? -1 : n) : long(at - all.begin());
    for (long step = 1; step <= n; ++step) {
        const long i = ((start + (forward ? step : -step)) % n + n) % n;
        QWidget* c = all[size_t(i)];
        if (!isTabStop(c)) continue;
        focus(c, true);
        return true;
    }
    return true;  // nothing to reach: the key stays here
}

bool KeyboardFocus::escape(QWidget* from) {
    QWidget* window = shownWindow(from);
    Navigator* dialogs = dialogNavigator(window);
    QWidget* area = dialogs ? dialogs->currentRoute()->container() : topPage(window);
    if (!area) return false;
    std::vector<QWidget*> all;
    collect(area, all);
    for (QWidget* w : all)
        if (answersEscape(w) && w->isVisible() && w->isEnabled())
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                b->click();
                return true;
            }
    if (!dialogs) return false;
    // A dialog that a tap outside dismisses goes the same way; one with no way out stays.
    if (dialogs->currentRoute()->barrierDismissible) dialogs->pop();
    return true;
}

void KeyboardFocus::replaceLost() {
    QPointer<QWidget> window = _lostWindow;
    _lostWindow = nullptr;
    if (!window || (_lost && _lost->isVisible())) return;
    QWidget* f = QApplication::focusWidget();
    if (f && (shownWindow(f) != window || marked() == keyTarget(f))) return;
    QWidget* best = nullptr;
    long bestDistance = std::numeric_limits<long>::max();
    for (QWidget* c : tabStops(scopeOf(f ? f : window.data()))) {
        if (QString::fromLatin1(c->metaObject()->className()) != _lostClass || nameOf(c) != _lostName) continue;
        const QPoint d = QRect(c->mapToGlobal(QPoint(0, 0)), c->size()).center() - _lostRect.center();
        const long distance = long(d.manhattanLength());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    if (best) focus(best, true);
}

bool KeyboardFocus::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::FocusIn: {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) break;
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (returns(r)) {
            if (w == _marked) setMarked(w);
            break;
        }
        const bool keyboard = (_moving && (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason)) ||
                              r == Qt::ShortcutFocusReason;
        setMarked(keyboard ? w : nullptr);
        break;
    }
    case QEvent::FocusOut: {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w != _marked || returns(static_cast<QFocusEvent*>(e)->reason())) break;
        _lost = w;
        _lostClass = QString::fromLatin1(w->metaObject()->className());
        _lostName = nameOf(w);
        _lostRect = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        _lostWindow = shownWindow(w);
        setMarked(nullptr);
        // A control hidden with the focus is usually being made again: its twin takes the focus.
        QTimer::singleShot(0, this, [this] { replaceLost(); });
        break;
    }
    case QEvent::Resize:
        if (o == _marked && _mark) _mark->setGeometry(_marked->rect());
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut: {
        auto* to = qobject_cast<QWidget*>(o);
        if (!to) break;
        QWidget* f = QApplication::focusWidget();
        // Each key is judged once, where it is first delivered (the focus, or the window without one), for the
        // control it is meant for (through a view, the focus inside what it shows).
        if (e->type() != QEvent::Shortcut && (f ? to != f : !to->isWindow())) break;
        QWidget* w = e->type() == QEvent::Shortcut ? to : keyTarget(to);
        if (w->property(kKeepsKeys).toBool()) break;
        QWidget* scope = scopeOf(w);
        const bool behindDialog = scope && scope != shownWindow(w) && scope != w && !holds(scope, w);
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const auto mods = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
            const bool plain = mods == Qt::NoModifier;
            if (plain && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !takesTab(w))
                return moveFocus(w, k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            // A button moves the focus with the arrows as the toolkit does, but in screen order.
            if (plain && isArrow(k->key()) && !behindDialog && qobject_cast<QAbstractButton*>(w) &&
                !static_cast<QAbstractButton*>(w)->autoExclusive())
                return moveFocus(w, k->key() == Qt::Key_Right || k->key() == Qt::Key_Down);
            if (k->key() == Qt::Key_Escape && plain && escape(w)) return true;
        }
        if (behindDialog) return true;  // nothing behind an open dialog takes a key
        break;
    }
    default:
        break;
    }
    return false;
}
