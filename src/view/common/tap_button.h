#pragma once
// The base of the widgets that act when tapped (settings rows, switches, links, panel headers, list entries,
// window buttons): a button, so Tab reaches it, Space and Return press it and accessibility reads its name,
// while each subclass draws what it always drew. The focus mark (KeyboardFocus) shows only while focus came
// from the keyboard, so the mouse, a window's activation and the screens' look leave it unseen.
#include <QAbstractButton>

class TapButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TapButton(QWidget* parent = nullptr);
    // Whether the focus mark shows: the widget has focus and the keyboard put it there.
    bool showsFocusMark() const;
    // An on/off or choice control: reports checkable and its state to assistive technology; a click leaves
    // the state to the owner, who sets it from what it shows.
    void setCheckedState(bool checked);

protected:
    // Draws nothing: a subclass draws its own look.
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void nextCheckState() override {}
    // Presses of other buttons than the left end here, as they did before (no parent sees them).
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
};
