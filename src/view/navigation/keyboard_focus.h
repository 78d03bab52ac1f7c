#pragma once
// Where the keyboard is, for the whole application (one filter on the application object):
// - Tab and Backtab walk the focusable controls in screen order (each container's children top to bottom, a row
//   left to right), skipping scroll areas, and stay inside an open dialog (they wrap there); the content a
//   graphics view shows is walked as the view's children, and keys the view gets go to the focus inside it;
// - while a dialog is open no key reaches anything behind it; Escape presses the control marked to answer it
//   (a dialog's negative button, a page's back arrow), dismisses a dialog a tap outside would dismiss, and
//   otherwise does nothing in a dialog;
// - one focus mark, in a colour none of the editions uses, shows on the control the keyboard put the focus on,
//   and only there: a click, a programmatic focus or the toolkit moving the focus off a hidden control never
//   shows it;
// - when the marked control is rebuilt (hidden and made again in its place), the new one takes the focus.
#include <vector>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QAbstractButton;
class QWidget;

class KeyboardFocus : public QObject {
    Q_OBJECT
public:
    static constexpr QRgb markColor = 0xFFFFCC00;

    // Installs the filter on the application once; every focusable control's constructor may call it.
    static void ensureInstalled();

    // The control that shows the focus mark, or nullptr.
    static QWidget* marked();
    static bool showsMark(const QWidget* w) { return w && marked() == w; }
    // Gives w the focus; with keyboard the mark shows as after a Tab.
    static void focus(QWidget* w, bool keyboard);

    // Whether w is a stop of Tab (visible, enabled, takes focus by Tab, not a scroll area).
    static bool isTabStop(const QWidget* w);
    // The stops under scope in screen order.
    static std::vector<QWidget*> tabStops(QWidget* scope);
    // Where Tab and keys stay for a widget of that window: the open dialog's layer, else the window.
    static QWidget* scopeOf(QWidget* w);

    // b answers Escape in its dialog or page (pressed as a click).
    static void setAnswersEscape(QAbstractButton* b, bool answers = true);
    static bool answersEscape(const QWidget* w);

    // w takes every key itself while it has the focus (a layer that blocks the page under it): Tab, the
    // arrows and Escape stay with it.
    static void setKeepsKeys(QWidget* w);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    KeyboardFocus();
    static KeyboardFocus& self();
    void setMarked(QWidget* w);
    bool moveFocus(QWidget* from, bool forward);
    bool escape(QWidget* from);
    void replaceLost();

    QPointer<QWidget> _marked;
    QPointer<QWidget> _mark;  // the one mark, a child of the marked control
    bool _moving = false;     // our own Tab move is running
    // The marked control that lost the focus, to find its rebuilt twin.
    QPointer<QWidget> _lost;
    QString _lostClass;
    QString _lostName;
    QRect _lostRect;
    QPointer<QWidget> _lostWindow;
};
