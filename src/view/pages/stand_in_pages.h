#pragma once
// The screens behind the routes, as stand-ins until their own pages are built. Each names itself; the
// consent pages store the agreement and move on, the home pages start discovery, and the pages that others
// rely on for side effects (device-bound leaving) already have them.
#include <functional>

#include <QCheckBox>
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

CORVANE_STAND_IN(AboutAppScreen)
CORVANE_STAND_IN(SelectDeviceScreen)
CORVANE_STAND_IN(HelpWebsiteScreen)
// Sections of the home pages and the Bluetooth gate, until their own pages exist (made in home_sections.cpp).
namespace tablet {
CORVANE_STAND_IN(SettingsMainScreen)
}
#undef CORVANE_STAND_IN

class DiagnosticScreen : public StandInPage {
public:
    explicit DiagnosticScreen(bool isPhone, QWidget* parent = nullptr)
        : StandInPage(QStringLiteral("DiagnosticScreen"), parent), _isPhone(isPhone) {}
    bool isPhone() const { return _isPhone; }

private:
    bool _isPhone;
};

// Leaves to "/home" when the device stops being ready.
class ProductInfoScreen : public StandInPage, public MyConsumerState {
public:
    explicit ProductInfoScreen(QWidget* parent = nullptr);
};

// The licence agreement. Under the route name "/eula" it is the consent step: agreeing stores this version
// as the agreed one and moves on to the privacy policy. Elsewhere it is for reading only.
class EulaScreen : public StandInPage {
public:
    explicit EulaScreen(QWidget* parent = nullptr);
    bool isConsentStep() const;
    ElevatedButton* agreeButton() const { return _agree; }
    void agree();

protected:
    void showEvent(QShowEvent*) override;

private:
    ElevatedButton* _agree;
};

// The privacy policy. Its box starts from the stored answer (ticked when none); the answer is stored on
// "Next". Under the route name "/privacy_policy" (the consent step) it then replaces itself by "/home".
class PrivacyPolicyScreen : public StandInPage {
public:
    explicit PrivacyPolicyScreen(QWidget* parent = nullptr);
    bool isConsentStep() const;
    QCheckBox* agreeBox() const { return _box; }
    void next();

private:
    QCheckBox* _box;
};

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
