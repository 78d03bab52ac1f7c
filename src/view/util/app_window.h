#pragma once
// The top-level window: frameless (the root draws its own title bar), resizable from its edges, and the
// source of the window service's resize and close events.
#include <QPointer>
#include <QWidget>

class AppWindow : public QWidget {
    Q_OBJECT
public:
    explicit AppWindow(QWidget* parent = nullptr);
    ~AppWindow() override;

    // The content filling the window (the root of the screens); the old content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return _content; }

    // Width of the band along the edges that resizes the window.
    static constexpr int resizeMargin = 6;
    // The edges a point of the window lies on (none inside the band-free area or when maximised).
    Qt::Edges edgesAt(const QPoint& pos) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> _content;
    bool _cursorSet = false;
};
