/*
 * Slides a strip of equally wide pages behind the view by a fractional position, so 1.25 means a
 * quarter of the way from page 1 to page 2. Touch and trackpad strokes run through beginDrag,
 * dragBy and endDrag, which hands a target page to settle; the program comes in through
 * animateToPage or jumpToPage. Settling and program moves share one ticker, and a program move
 * takes precedence: while it runs, new touches and wheel events are ignored. _reported holds the
 * page listeners were last told of, which keeps the same page from being announced twice in a row.
 */
#include "view/phone/page_view.h"

#include <algorithm>
#include <cmath>

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTouchEvent>
#include <QWheelEvent>

#include "view/common/my_slider.h"
#include "view/shared/equalizer_section.h"
#include "view/util/frame_ticker.h"

namespace {
// The standard ease-in-out curve: a cubic from (0, 0) through (0.42, 0) and (0.58, 1) to (1, 1).
const QEasingCurve& easeInOut() {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve;
}
constexpr Millis settleTime{300};
constexpr int wheelStep = 120;  // one notch of a wheel
}  // namespace

PageView::PageView(int initialPage, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pageView"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    _strip = new QWidget(this);
    _strip->setObjectName(QStringLiteral("pageStrip"));
    // There are no pages yet to clamp against, so the upper end stays open here. Starting at 2,
    // the first two pages added stay hidden and the third shows. _reported starts equal, so the
    // initial page is not announced.
    _position = std::max(0, initialPage);
    _reported = std::max(0, initialPage);
}

// The index of a page is its order of adding, which Home relies on when it turns a section into a
// page number. Reparenting hides a widget, so place() has to run afterwards to show it if it is in
// view.
void PageView::addPage(QWidget* page) {
    page->setParent(_strip);
    _pages.push_back(page);
    place();
}

QWidget* PageView::page(int i) const { return i >= 0 && i < count() ? _pages[size_t(i)] : nullptr; }

// With no pages the upper bound would be -1, below the lower one, which std::clamp does not allow;
// max keeps it at 0. page(0) then still returns null.
int PageView::clampPage(int p) const { return std::clamp(p, 0, std::max(0, count() - 1)); }

int PageView::currentPage() const { return clampPage(int(std::lround(_position))); }

// The strip cannot be pulled past its first or last page: a drag beyond the edge just stays there.
void PageView::setPosition(double p) {
    _position = std::clamp(p, 0.0, double(std::max(0, count() - 1)));
    place();
}

void PageView::place() {
    const int w = width(), h = height();
    // At position 1.25 and width 400 the strip sits at x = -500, so page 1 shows from -100 and
    // page 2 from 300. Pages 1 and 2 are less than one page away and visible; at exactly 1.0 the
    // neighbours are a full page away and hidden.
    _strip->setGeometry(int(std::lround(-_position * w)), 0, w * std::max(1, count()), h);
    for (int i = 0; i < count(); ++i) {
        QWidget* page = _pages[size_t(i)];
        page->setGeometry(i * w, 0, w, h);
        // Only the pages in view are shown: the others neither paint nor bind until they come in.
        const bool inView = std::abs(double(i) - _position) < 1.0;
        if (page->isHidden() == inView) page->setVisible(inView);
    }
}

// The position counts pages, not pixels, so the same page stays in place at the new width.
void PageView::resizeEvent(QResizeEvent*) { place(); }

// Called on the ticks of a program move: a slide from 0 to 2 reports 1 on passing 0.5 and 2 on
// passing 1.5. _reported is set before the signal, so a listener that moves the view again meets
// the new state.
void PageView::reportIfChanged() {
    if (_dragging) return;
    const int r = currentPage();
    if (r == _reported) return;
    _reported = r;
    Q_EMIT pageChanged(r);
}

// Records the new page without emitting, so a jump is silent; Home uses it to show the stored
// section at start.
void PageView::jumpToPage(int page) {
    _ticker.cancel();
    setPosition(clampPage(page));
    _reported = currentPage();
}

void PageView::animateToPage(int page, Millis duration, std::function<void(bool)> done) {
    // A program move takes over from the user: a swipe under way ends here.
    _dragging = false;
    // A touch in forward mode is left alone, since its control has had a press and still needs the
    // release.
    if (_touch == TouchMode::undecided || _touch == TouchMode::swipe) _touch = TouchMode::none;
    _ticker.cancel();
    // The replaced move hears false before the new callback is stored. Home raises its generation
    // before calling here, so that late answer does not reopen its page reports.
    if (auto previous = std::move(_done)) previous(false);
    _done = std::move(done);
    _programMove = true;
    // Starts from the shown position, even between two pages, so replacing a move causes no jump.
    const double from = _position, to = clampPage(page);
    const Millis start = scheduler().now();
    // At least 1, so that a zero duration does not divide by zero below.
    const double length = std::max<double>(1, double(duration.count()));
    // Progress comes from the clock, not from counting ticks, so late ticks do not lengthen the
    // move. From page 0 to 2 in 300 ms, a tick at 150 ms gives t = 0.5, the curve's midpoint, and
    // position 1.
    _ticker = scheduler().periodic(Millis(16), this, [this, from, to, start, length] {
        // Off screen there is nothing to show on the way: the move ends at once.
        const double t = FrameTicker::onScreen(this)
                             ? std::clamp(double((scheduler().now() - start).count()) / length, 0.0, 1.0)
                             : 1.0;
        setPosition(from + (to - from) * easeInOut().valueForProgress(t));
        reportIfChanged();
        if (t < 1) return;
        // The state is cleared and the callback taken out before it runs, so it may start another
        // move itself. The last report has already gone out by then, which lets Home still ignore
        // it.
        _ticker.cancel();
        _programMove = false;
        if (auto d = std::move(_done)) d(true);
    });
}

// Announces the target before the strip gets there, and the ticks below report nothing more. In
// Home the signal sets the section, whose listener calls animateToPage; if that happens inside the
// emit, _programMove is set and the slide here is left to it.
void PageView::settle(int target) {
    target = clampPage(target);
    if (target != _reported) {
        _reported = target;
        Q_EMIT pageChanged(target);
    }
    // Whoever took the report may already be moving the strip there.
    if (_programMove) return;
    _ticker.cancel();
    const double from = _position, to = target;
    const Millis start = scheduler().now();
    _ticker = scheduler().periodic(Millis(16), this, [this, from, to, start] {
        const double t =
            FrameTicker::onScreen(this)
                ? std::clamp(double((scheduler().now() - start).count()) / double(settleTime.count()), 0.0, 1.0)
                : 1.0;
        setPosition(from + (to - from) * easeInOut().valueForProgress(t));
        if (t >= 1) _ticker.cancel();
    });
}

void PageView::setSwipeEnabled(bool on) {
    // Home calls this on every build, so an unchanged value must not disturb anything.
    if (_swipeEnabled == on) return;
    _swipeEnabled = on;
    if (on) return;
    if (_touch == TouchMode::undecided || _touch == TouchMode::swipe) _touch = TouchMode::none;
    // Drops a part-turned notch, so it does not count towards a page change once swiping is back.
    _wheelAccumulated = 0;
    if (_dragging) {
        _dragging = false;
        // Goes back to the page the drag began on. The start is rounded because a drag can catch
        // the strip mid-slide: 1.3 returns to 1.
        settle(int(std::lround(_dragStartPosition)));
    }
}

void PageView::beginDrag() {
    _ticker.cancel();  // a user settle under way stops where it is
    _dragging = true;
    _dragStartPosition = _position;
    _dragDx = _lastDx = 0;
    _lastAt = scheduler().now();
    _velocity = 0;
}

// dx is the whole distance since the drag began, not the latest step. Moving left raises the
// position: -100 pixels at width 400 takes 1 to 1.25. Velocity covers the latest interval, so -20
// to -50 in 10 ms is -3 pixels per ms; samples within the same millisecond are left for the next
// interval to count.
void PageView::dragBy(double dx) {
    _dragDx = dx;
    const Millis now = scheduler().now();
    const auto dt = (now - _lastAt).count();
    if (dt > 0) {
        _velocity = (dx - _lastDx) / double(dt);
        _lastDx = dx;
        _lastAt = now;
    }
    if (width() > 0) setPosition(_dragStartPosition - dx / width());
}

// A leftward fling has negative velocity and goes to the next page: from 1.25 it picks 2, while a
// slow release rounds back to 1. The clamp to one page either side of the start holds even a long
// stroke to a single step, and settle then clamps to the pages that exist.
void PageView::endDrag(double velocity) {
    _dragging = false;
    const int from = int(std::lround(_dragStartPosition));
    int target;
    if (velocity < -flingSpeed) target = int(std::floor(_position)) + 1;
    else if (velocity > flingSpeed) target = int(std::ceil(_position)) - 1;
    else target = int(std::lround(_position));
    settle(std::clamp(target, from - 1, from + 1));
}

// Walks from the touched widget up to this view, so a touch on a child of a slider counts as well.
// A scroll area claims the drag only if it has something to scroll sideways. Null gives false.
bool PageView::claimsHorizontalDrags(QWidget* w) const {
    for (; w && w != this; w = w->parentWidget()) {
        if (qobject_cast<QAbstractSlider*>(w) || qobject_cast<MySlider*>(w) || qobject_cast<EqualizerSlider*>(w))
            return true;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            if (area->horizontalScrollBar() && area->horizontalScrollBar()->maximum() > 0) return true;
    }
    return false;
}

void PageView::forwardMouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    // The target is a guarded pointer: if the control is destroyed mid-touch, the remaining events
    // are dropped.
    QWidget* target = _forwardTarget;
    if (!target) return;
    const QPointF global = mapToGlobal(at);
    const QPointF local = target->mapFromGlobal(global);
    const QPointF scene = window()->mapFromGlobal(global);
    // A move names no button as its cause and carries the held one in buttons, as Qt's own mouse
    // events do.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent ev(type, local, scene, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &ev);
}

bool PageView::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin: {
        auto* t = static_cast<QTouchEvent*>(e);
        // Locked or moved by the program: the touch goes to the controls as the system turns it into mouse input.
        if (!_swipeEnabled || _programMove || t->points().isEmpty()) {
            e->ignore();
            return false;
        }
        _touchStart = t->points().first().position();
        QWidget* under = childAt(_touchStart.toPoint());
        _forwardTarget = under;
        if (claimsHorizontalDrags(under)) {
            _touch = TouchMode::forward;
            // Pressed at once, so a slider follows the finger from the first pixel, without
            // waiting for the slop.
            forwardMouse(QEvent::MouseButtonPress, _touchStart, Qt::LeftButton);
        } else {
            _touch = TouchMode::undecided;
        }
        // Qt sends the later updates and the end of a touch to the widget that accepted its
        // beginning.
        e->accept();
        return true;
    }
    case QEvent::TouchUpdate: {
        auto* t = static_cast<QTouchEvent*>(e);
        if (t->points().isEmpty()) return true;
        const QPointF at = t->points().first().position();
        const QPointF d = at - _touchStart;
        if (_touch == TouchMode::undecided) {
            // An offset of (10, 4) is a swipe. (4, 10) and (7, 7) are both past 8 pixels in length
            // but not mainly sideways, so they take the other branch; (3, 2) stays undecided.
            if (std::abs(d.x()) > touchSlop && std::abs(d.x()) > std::abs(d.y())) {
                _touch = TouchMode::swipe;
                beginDrag();
            } else if (std::hypot(d.x(), d.y()) > touchSlop) {
                // Mostly up or down: not a swipe. A scrolling page under the finger scrolls; else the control
                // under it gets it all.
                _scrollTarget = nullptr;
                // Searches outwards, so the innermost area that can scroll vertically wins.
                for (QWidget* w = _forwardTarget; w && w != this; w = w->parentWidget())
                    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
                        if (area->verticalScrollBar() && area->verticalScrollBar()->maximum() > 0) {
                            _scrollTarget = area;
                            break;
                        }
                if (_scrollTarget) {
                    _touch = TouchMode::scroll;
                    _scrollStart = _scrollTarget->verticalScrollBar()->value();
                } else {
                    _touch = TouchMode::forward;
                    // The press held back so far is sent at the original point; the move for this
                    // same update follows below.
                    forwardMouse(QEvent::MouseButtonPress, _touchStart, Qt::LeftButton);
                }
            }
        }
        if (_touch == TouchMode::swipe) dragBy(d.x());
        else if (_touch == TouchMode::forward) forwardMouse(QEvent::MouseMove, at, Qt::LeftButton);
        else if (_touch == TouchMode::scroll && _scrollTarget)
            _scrollTarget->verticalScrollBar()->setValue(_scrollStart - int(std::lround(d.y())));
        return true;
    }
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* t = static_cast<QTouchEvent*>(e);
        const QPointF at = t->points().isEmpty() ? _touchStart : t->points().first().position();
        const bool cancel = e->type() == QEvent::TouchCancel;
        switch (_touch) {
        // No press was sent while the touch was undecided, so a tap delivers press and release
        // together here, and a cancelled one delivers neither.
        case TouchMode::undecided:  // a tap
            if (!cancel) {
                forwardMouse(QEvent::MouseButtonPress, _touchStart, Qt::LeftButton);
                forwardMouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
            }
            break;
        case TouchMode::swipe:
            // A cancelled swipe counts as speed 0, so the position alone decides where it snaps.
            if (_dragging) endDrag(cancel ? 0 : _velocity);
            break;
        // Sent on a cancel too, or the control would stay pressed.
        case TouchMode::forward: forwardMouse(QEvent::MouseButtonRelease, at, Qt::NoButton); break;
        case TouchMode::scroll:
        case TouchMode::none: break;
        }
        _touch = TouchMode::none;
        _forwardTarget = nullptr;
        _scrollTarget = nullptr;
        return true;
    }
    default: break;
    }
    return QWidget::event(e);
}

void PageView::wheelEvent(QWheelEvent* e) {
    const QPoint pixels = e->pixelDelta();
    const QPoint angle = e->angleDelta();
    const QPoint delta = pixels.isNull() ? angle : pixels;
    const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
    if (!_swipeEnabled || _programMove) {
        e->ignore();
        return;
    }
    switch (e->phase()) {
    case Qt::NoScrollPhase:
        // A wheel (or a trackpad without phases): one page per notch's worth of sideways turning.
        if (!sideways) {
            e->ignore();
            return;
        }
        // Small turns add up: three events of 40 reach 120 and move one page. A positive sum goes
        // to the previous page. What exceeds a notch is dropped, so a single event of 240 still
        // moves one page.
        _wheelAccumulated += angle.x() != 0 ? angle.x() : pixels.x();
        if (std::abs(_wheelAccumulated) >= wheelStep) {
            const int step = _wheelAccumulated > 0 ? -1 : 1;
            _wheelAccumulated = 0;
            const int from = currentPage();
            const int target = clampPage(from + step);
            if (target != from) settle(target);
        }
        e->accept();
        return;
    case Qt::ScrollBegin:
        _momentumAfterDrag = false;
        e->ignore();
        return;
    case Qt::ScrollUpdate:
        // Vertical strokes go on to other widgets until a sideways update starts the drag; from
        // then on every update belongs to it.
        if (!_dragging && !sideways) {
            e->ignore();
            return;
        }
        if (!_dragging) beginDrag();
        // Trackpad deltas are steps, while dragBy wants the total, hence the sum.
        dragBy(_dragDx + delta.x());
        e->accept();
        return;
    case Qt::ScrollEnd:
        if (_dragging) {
            endDrag(_velocity);
            // Set so that the coasting events after this stroke can be swallowed; the next
            // ScrollBegin clears it.
            _momentumAfterDrag = true;
            e->accept();
            return;
        }
        e->ignore();
        return;
    case Qt::ScrollMomentum:
        // The system's coasting after a swipe that has already snapped.
        if (_momentumAfterDrag) e->accept();
        else e->ignore();
        return;
    }
    e->ignore();
}
