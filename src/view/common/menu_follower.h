#pragma once
// Keeps an open menu under its button when the button moves or takes another size (the page laid out again
// after a rescale), placed by the same rule as when it opened (kept inside the screen).
#include <functional>

#include <QObject>

class QMenu;
class QWidget;

class MenuFollower : public QObject {
public:
    // Owned by the button; menu() gives the menu open at the time, or null.
    MenuFollower(QWidget* button, std::function<QMenu*()> menu);

    // Shows menu below button's left edge, or places it there again when it is open.
    static void showUnder(QMenu* menu, QWidget* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Once the turn's layouts are done (an ancestor may still move after the button did).
    void follow();

    QWidget* _button;
    std::function<QMenu*()> _menu;
    bool _pending = false;
};
