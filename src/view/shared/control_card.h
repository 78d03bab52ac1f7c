#pragma once
// The plate of every card of the control pages: the card-background colour with rounded corners and an inner
// margin; the card's own content goes into body().
#include <QColor>
#include <QWidget>

class QVBoxLayout;

class ControlCard : public QWidget {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 8;
    static constexpr int innerMargin = 14;
    explicit ControlCard(QWidget* parent = nullptr);
    // The plate's colour, for a child that paints its own flat stretch of it (and so repaints alone).
    static QColor plateColor();

protected:
    void paintEvent(QPaintEvent*) override;
    // Called after every rescale of the window: a card sets again what it sized from the window.
    virtual void restyle() {}
};
