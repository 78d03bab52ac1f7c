#pragma once
// A horizontal strip of full-width pages, one shown at a time. The program moves it with animateToPage (an
// ease-in-out slide); the user swipes it by touch, by a trackpad's horizontal scroll or by a horizontal wheel,
// never by dragging with the mouse (a mouse drag belongs to the control under it, a slider above all). A touch
// that starts on a slider, or that moves more vertically than sideways, goes on to the controls as mouse input,
// except that an upright stroke over a scrolling page scrolls it.
// A swipe snaps to the neighbouring page when it passes the middle or is flung, else back.
// pageChanged reports the page that the shown position rounds to, whenever it changes outside a user's drag
// (while the program moves the strip too), and the target of a finished swipe.
#include <functional>
#include <vector>

#include <QEvent>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "platform/scheduler.h"

class QAbstractScrollArea;

class PageView : public QWidget {
    Q_OBJECT
public:
    static constexpr int touchSlop = 8;        // pixels a touch moves before it is a drag
    static constexpr double flingSpeed = 0.4;  // pixels per millisecond that fling to the next page

    explicit PageView(int initialPage = 0, QWidget* parent = nullptr);

    // Appends a page (the view takes it).
    void addPage(QWidget* page);
    int count() const { return int(_pages.size()); }
    QWidget* page(int i) const;

    // The shown position in pages (fractional while moving) and the page it rounds to.
    double position() const { return _position; }
    int currentPage() const;

    // Moves to page (clamped to the pages) over duration with an ease-in-out curve. done runs when this move
    // ends or is replaced by another (true when it reached its page).
    void animateToPage(int page, Millis duration, std::function<void(bool reached)> done = {});
    void jumpToPage(int page);
    bool isAnimating() const { return _ticker.isActive(); }

    // Whether the user may swipe; off also stops a swipe under way, which then snaps back.
    void setSwipeEnabled(bool on);
    bool swipeEnabled() const { return _swipeEnabled; }
    bool isDragging() const { return _dragging; }

Q_SIGNALS:
    void pageChanged(int page);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    enum class TouchMode { none, undecided, swipe, forward, scroll };

    void setPosition(double p);
    void place();
    void reportIfChanged();
    void beginDrag();
    void dragBy(double dx);
    void endDrag(double velocity);
    void settle(int target);
    int clampPage(int p) const;
    bool claimsHorizontalDrags(QWidget* w) const;
    void forwardMouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons);

    std::vector<QWidget*> _pages;
    QWidget* _strip;
    double _position = 0;
    int _reported = 0;
    bool _swipeEnabled = true;
    TimerHandle _ticker;
    std::function<void(bool)> _done;
    bool _programMove = false;

    // The drag under way (touch or trackpad).
    bool _dragging = false;
    double _dragStartPosition = 0;
    double _dragDx = 0;
    double _lastDx = 0;
    Millis _lastAt{0};
    double _velocity = 0;
    bool _momentumAfterDrag = false;

    // The touch under way.
    TouchMode _touch = TouchMode::none;
    QPointF _touchStart;
    QPointer<QWidget> _forwardTarget;
    QPointer<QAbstractScrollArea> _scrollTarget;
    int _scrollStart = 0;

    // Phase-less horizontal wheel steps.
    int _wheelAccumulated = 0;
};
