#pragma once
// The application's own title bar: 32 px high on the theme's title-bar colour, the title icon and title,
// and the window buttons. The whole bar is the drag area: dragging moves the window, a double click toggles
// between maximised and normal. The window buttons are buttons (Tab, Space, Return), named for accessibility.
#include <QLabel>
#include <QWidget>

#include "view/common/tap_button.h"

class TitleBarButton : public TapButton {
    Q_OBJECT
public:
    enum class Kind { minimize, maximize, close };
    TitleBarButton(Kind kind, QWidget* parent = nullptr);
    Kind kind() const { return _kind; }
    QSize sizeHint() const override { return {46, 32}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind _kind;
};

class TitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 32;
    explicit TitleBar(QWidget* parent = nullptr);

    // Takes the current title-bar colour and title style.
    void restyle();
    // Maximises a normal window, restores a maximised one.
    static void toggleMaximize();

    QLabel* titleLabel() const { return _title; }
    TitleBarButton* button(TitleBarButton::Kind kind) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    QLabel* _icon;
    QLabel* _title;
    TitleBarButton* _min;
    TitleBarButton* _max;
    TitleBarButton* _close;
};
