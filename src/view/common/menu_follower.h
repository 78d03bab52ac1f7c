#pragma once
// Keeps an open menu with its button: under it when the button, or anything around it up to the window, moves
// or takes another size (the page laid out again after a rescale, scrolled, the window narrowed), placed by the
// same rule as when it opened; closed once the button is no longer in view (hidden, or scrolled out of what
// its parents show). The menu always lies inside the button's window: moved left, or above the button, where
// the room below and to the right is too small.
#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QRect>

class QMenu;
class QWidget;

class MenuFollower : public QObject {
public:
    // Owned by the button; menu() gives the menu open at the time, or null; margin: the least room the menu
    // leaves at the window's sides.
    MenuFollower(QWidget* button, std::function<QMenu*()> menu, int margin = 0);

    // Shows menu below button's left edge, or places it there again when it is open; nothing when the button
    // is not in view.
    static void showUnder(QMenu* menu, QWidget* button, int margin = 0);
    // Whether any of the button shows: it and its parents visible, and not wholly clipped by them.
    static bool inView(const QWidget* button);
    // Where a menu of that size lies for the button: under its left edge, kept inside window (global).
    static QRect placeFor(QSize menu, const QRect& button, const QRect& window, int margin = 0);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Once the turn's layouts are done (an ancestor may still move after the button did).
    void follow();
    // The button and every widget around it up to its window, watched for moves, sizes and hiding.
    void watchChain();

    QWidget* _button;
    std::function<QMenu*()> _menu;
    int _margin;
    std::vector<QPointer<QWidget>> _watched;
    bool _pending = false;
};
