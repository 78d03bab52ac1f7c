#pragma once
// The base of the widgets that act when tapped (settings rows, switch rows, panel headers): a button, so
// Tab reaches it, Space and Return press it and accessibility reads its name, while each subclass draws what
// it always drew. A focus mark in the theme's primary colour shows only while focus came from the keyboard,
// so the mouse, a window's activation and the screens' look leave it unseen.
#include <QAbstractButton>

class TapButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TapButton(QWidget* parent = nullptr);
    // Whether the focus mark shows: the widget has focus and it came by Tab or Backtab.
    bool showsFocusMark() const { return _keyboardFocus && hasFocus(); }

protected:
    // Draws the focus mark only; a subclass draws its own look first, then calls paintFocusMark.
    void paintEvent(QPaintEvent*) override;
    void paintFocusMark(QPainter& painter) const;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    // Presses of other buttons than the left end here, as they did before (no parent sees them).
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    bool _keyboardFocus = false;
};
