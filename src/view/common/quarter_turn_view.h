#pragma once
// Shows a widget turned a quarter turn clockwise: the content is laid out as wide as this view is high and
// as high as it is wide, its top edge along the view's right edge. Input reaches the content as if it were
// upright (a graphics proxy maps every position), so its controls work as usual.
#include <QGraphicsView>
#include <QPointer>

class QGraphicsProxyWidget;

class QuarterTurnView : public QGraphicsView {
    Q_OBJECT
public:
    // Takes content (it must have no parent yet).
    explicit QuarterTurnView(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return _content; }
    QGraphicsProxyWidget* proxy() const { return _proxy; }
    // Where point p of inner (the content or a widget inside it) shows, in the viewport's coordinates.
    QPoint viewportPointOf(const QWidget* inner, QPointF p) const;
    QPoint viewportPointOf(const QWidget* inner) const;

    // The content's own hints, turned.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void place();

    QPointer<QWidget> _content;
    QGraphicsProxyWidget* _proxy = nullptr;
};
