#pragma once
// The base of the widgets that act when tapped (settings rows, switches, links, panel headers, list entries,
// window buttons): a button, so Tab reaches it, Space and Return press it and accessibility reads its name,
// while each subclass draws what it always drew. A focus mark in the theme's primary colour shows only while
// focus came from the keyboard, so the mouse, a window's activation and the screens' look leave it unseen. The
// mark lies over the button's children (a picture filling the button does not hide it).
#include <QAbstractButton>

class TapButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TapButton(QWidget* parent = nullptr);
    // Whether the focus mark shows: the widget has focus and it came by Tab or Backtab.
    bool showsFocusMark() const { return _keyboardFocus && hasFocus(); }

protected:
    // Draws nothing: a subclass draws its own look.
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    // Presses of other buttons than the left end here, as they did before (no parent sees them).
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void showFocusMark();

    bool _keyboardFocus = false;
    QWidget* _mark = nullptr;  // made on the first keyboard focus
};
