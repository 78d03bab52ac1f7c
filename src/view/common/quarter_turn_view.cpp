/*
 * Puts the content into a scene as its one proxy item, turned by 90 degrees. The constructor
 * builds scene and proxy and then calls place(), which every resize calls again. place() keeps the
 * scene as large as the viewport, and viewportPointOf() follows the same turn to tell where a
 * point of the content shows.
 */
#include "view/common/quarter_turn_view.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QResizeEvent>

QuarterTurnView::QuarterTurnView(QWidget* content, QWidget* parent) : QGraphicsView(parent), _content(content) {
    setObjectName(QStringLiteral("QuarterTurnView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Transparent: whatever lies behind (a dialog frame, the barrier) shows around the content.
    setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; border: none; }"));
    setBackgroundBrush(Qt::NoBrush);
    viewport()->setAutoFillBackground(false);
    auto* scene = new QGraphicsScene(this);
    setScene(scene);
    content->setAttribute(Qt::WA_TranslucentBackground);
    _proxy = scene->addWidget(content);
    _proxy->setRotation(90);
    place();
}

QPoint QuarterTurnView::viewportPointOf(const QWidget* inner, QPointF p) const {
    if (!_content || !inner) return {};
    // A point of the content itself keeps its fraction; one of an inner widget is rounded to whole
    // pixels by mapTo.
    const QPointF inContent = inner == _content ? p : QPointF(inner->mapTo(_content, p.toPoint()));
    return mapFromScene(_proxy->mapToScene(inContent));
}

QPoint QuarterTurnView::viewportPointOf(const QWidget* inner) const {
    return inner ? viewportPointOf(inner, QRectF(inner->rect()).center()) : QPoint();
}

QSize QuarterTurnView::sizeHint() const { return _content ? _content->sizeHint().transposed() : QSize(); }

QSize QuarterTurnView::minimumSizeHint() const {
    return _content ? _content->minimumSizeHint().transposed() : QSize();
}

void QuarterTurnView::resizeEvent(QResizeEvent* e) {
    QGraphicsView::resizeEvent(e);
    place();
}

void QuarterTurnView::place() {
    const QSize s = viewport()->size();
    // Turned clockwise about its origin, the content spans x in [-height, 0]: shift it back by the width.
    _proxy->resize(s.height(), s.width());
    // In a viewport 300 wide and 200 high the content is 200 by 300; turned it spans x from -300
    // to 0, and the shift by 300 brings it to 0 to 300.
    _proxy->setPos(s.width(), 0);
    // With scene and viewport of one size there is nothing to scroll.
    scene()->setSceneRect(0, 0, s.width(), s.height());
    setSceneRect(0, 0, s.width(), s.height());
}
