#pragma once
// The theme's thin vertical scroll bar (the one the dialogs use) laid over the right edge of a page's scroll
// area: shown only while the content is taller than the view, and never taking room from the content, so
// nothing moves when it appears. The area's own bar is switched off and drives this one (range, page step,
// value), and this one drives it back; the wheel and the keys scroll the area as before.
#include <QScrollBar>

class QScrollArea;

class OverlayScrollBar : public QScrollBar {
    Q_OBJECT
public:
    static constexpr int thickness = 8;
    // The bar's look: a transparent groove, a rounded light handle, no arrow buttons.
    static QString styleSheet();
    // Gives area the overlaid bar (once); returns it.
    static OverlayScrollBar* attach(QScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OverlayScrollBar(QScrollArea* area);
    void place();
    void follow();
    // follow() once the area has set its bar for this turn.
    void followLater();

    QScrollArea* _area;
    bool _followPending = false;
};
