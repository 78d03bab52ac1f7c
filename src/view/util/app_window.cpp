/*
 * Hosts one content widget edge to edge, passes its resize and close events to the window service
 * while it is the registered window, and lets a frameless window be resized by its borders. For
 * that an application-wide event filter maps mouse events to window coordinates, asks edgesAt()
 * which borders they touch, and then sets the cursor or hands the drag to the platform.
 */
#include "view/util/app_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "view/util/window_service.h"

AppWindow::AppWindow(QWidget* parent) : QWidget(parent) {
    // Closing only hides the window; its owner still decides when it is deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QStringLiteral("appWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    // Installed on the application because mouse events go to the child under the pointer, not to
    // this window.
    qApp->installEventFilter(this);
}

AppWindow::~AppWindow() {
    // Unregisters only itself, so a window registered in its place stays known to the service.
    if (windowService().window() == this) windowService().setWindow(nullptr);
}

void AppWindow::setContent(QWidget* content) {
    // Setting the same widget again must stop here, or it would be scheduled for deletion and
    // still be kept as the content.
    if (_content == content) return;
    // Deleted later, as the swap may be asked for by a handler running inside the old content.
    if (_content) _content->deleteLater();
    _content = content;
    if (content) layout()->addWidget(content);
}

Qt::Edges AppWindow::edgesAt(const QPoint& pos) const {
    Qt::Edges edges;
    if (isMaximized() || isFullScreen() || !windowFlags().testFlag(Qt::FramelessWindowHint)) return edges;
    if (pos.x() < resizeMargin) edges |= Qt::LeftEdge;
    // With width 800, x from 0 to 5 is the left band and 794 to 799 the right. A point in a corner
    // gets two edges.
    if (pos.x() >= width() - resizeMargin) edges |= Qt::RightEdge;
    if (pos.y() < resizeMargin) edges |= Qt::TopEdge;
    if (pos.y() >= height() - resizeMargin) edges |= Qt::BottomEdge;
    return edges;
}

void AppWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (windowService().window() == this) windowService().notifyResize();
}

void AppWindow::closeEvent(QCloseEvent* event) {
    if (windowService().window() == this && windowService().isPreventClose()) {
        // The window stays open; whoever the service notifies decides what happens next.
        event->ignore();
        windowService().notifyCloseRequested();
        return;
    }
    event->accept();
}

// Edge resizing of the frameless window: every mouse event inside this window is checked against the band
// along its edges, whichever child widget it went to.
bool AppWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::HoverMove) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // The filter sees the whole application's events; dialogs and popups are windows of their own
    // and are left alone.
    if (!w || w->window() != this) return false;
    QPoint global;
    if (type == QEvent::HoverMove) global = w->mapToGlobal(static_cast<QHoverEvent*>(event)->position().toPoint());
    else global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    const Qt::Edges edges = edgesAt(mapFromGlobal(global));
    if (type == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (edges && me->button() == Qt::LeftButton && windowHandle()) {
            windowHandle()->startSystemResize(edges);
            // Consumes the press, so the child below the band is not clicked as the resize starts.
            return true;
        }
        return false;
    }
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge)) shape = Qt::SizeFDiagCursor;
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge)) shape = Qt::SizeBDiagCursor;
    else if (edges & (Qt::LeftEdge | Qt::RightEdge)) shape = Qt::SizeHorCursor;
    else if (edges & (Qt::TopEdge | Qt::BottomEdge)) shape = Qt::SizeVerCursor;
    if (edges) {
        setCursor(shape);
        _cursorSet = true;
    } else if (_cursorSet) {
        // Reset once on leaving the band, not at every later move.
        unsetCursor();
        _cursorSet = false;
    }
    return false;
}
