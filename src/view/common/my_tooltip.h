#pragma once
// A child with a tooltip shown after the pointer rested on it for the wait duration. The tip prefers the
// space above the child (below only when there is no room above); its text is displayHint inside a box
// with padding 3, at most plain-scaled 350 wide and high, on the toolkit's default tooltip background. A shown
// tip is placed again when the window's size changes.
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "platform/scheduler.h"

class MyTooltip : public QWidget {
    Q_OBJECT
public:
    MyTooltip(QString message, QWidget* child, Millis wait = Millis(0), QWidget* parent = nullptr);
    ~MyTooltip() override;

    QString message() const { return _message; }
    void setMessage(const QString& message);
    Millis wait() const { return _wait; }
    QWidget* child() const { return _child; }
    // The tip while it is shown (a child of the window), else nullptr.
    QLabel* tip() const { return _tip; }
    bool isTipShown() const { return _tip && _tip->isVisible(); }

    void showTip();
    void hideTip();

    static constexpr double verticalOffset = 24;
    static constexpr double screenMargin = 10;
    // Top-left of a tip of tipSize for a child centred at target, in a window of windowSize.
    static QPointF tipPosition(const QSizeF& windowSize, const QSizeF& tipSize, const QPointF& target,
                               bool preferBelow = false, double verticalOffset = MyTooltip::verticalOffset,
                               double margin = MyTooltip::screenMargin);

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QString _message;
    QWidget* _child;
    Millis _wait;
    TimerHandle _timer;
    QPointer<QLabel> _tip;
};

// The information icon (info_outline, wMax(20), grey) with a tooltip and no wait.
class MyTooltipInfoIcon : public MyTooltip {
    Q_OBJECT
public:
    explicit MyTooltipInfoIcon(QString message, QWidget* parent = nullptr);
};

// The sun icon (light_mode, wMax(16), black, padding 4) with a tooltip and no wait.
class MyTooltipLedBlinkIcon : public MyTooltip {
    Q_OBJECT
public:
    explicit MyTooltipLedBlinkIcon(QString message, QWidget* parent = nullptr);
};
