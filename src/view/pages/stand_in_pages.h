#pragma once
// The screens behind the routes, as stand-ins until their own pages are built. Each names itself; the home
// pages start discovery, and the pages that others
// rely on for side effects (device-bound leaving) already have them.
#include <functional>

#include <QPointer>

#include "view/pages/stand_in_page.h"
#include "view/util/my_consumer_state.h"

class ElevatedButton;
class MessageBarHostWidget;

#define CORVANE_STAND_IN(Name)                                                     \
    class Name : public StandInPage {                                              \
    public:                                                                        \
        explicit Name(QWidget* parent = nullptr) : StandInPage(QStringLiteral(#Name), parent) {} \
    };

CORVANE_STAND_IN(SelectDeviceScreen)
CORVANE_STAND_IN(HelpWebsiteScreen)
#undef CORVANE_STAND_IN

// Leaves to "/home" when the device stops being ready.
class ProductInfoScreen : public StandInPage, public MyConsumerState {
public:
    explicit ProductInfoScreen(QWidget* parent = nullptr);
};

// The home pages (desktop and phone layouts): discovery starts when one first opens; every build makes the
// page the view-model's home context (its message bars show here) and lays the device's wallpaper under it.
class HomePage : public StandInPage {
public:
    HomePage(const QString& name, QWidget* parent);
    void build();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    MessageBarHostWidget* _messageBars = nullptr;
    QPointer<QWidget> _wallPaper;
};

class HomeTablet : public HomePage {
public:
    explicit HomeTablet(QWidget* parent = nullptr);
};

class Home : public HomePage {
public:
    explicit Home(QWidget* parent = nullptr);
};

// Starts device discovery once per process (the control view-model first, so its listeners come first).
void startDiscoveryOnce();
// What starting discovery runs (corvaneManager().start() unless a test replaced it).
std::function<void()>& discoveryStarter();
// Lets the next home page start discovery again. Tests only.
void resetDiscoveryOnceForTesting();
