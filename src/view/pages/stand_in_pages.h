#pragma once
// The screens behind the routes, as stand-ins until their own pages are built. Each names itself; the phone
// home page starts discovery like the desktop one.
#include <functional>

#include <QPointer>

#include "view/pages/stand_in_page.h"
#include "view/util/my_consumer_state.h"

class ElevatedButton;
class MessageBarHostWidget;

// The phone home page: discovery starts when it first opens; every build makes the page the view-model's
// home context (its message bars show here) and lays the device's wallpaper under it.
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
