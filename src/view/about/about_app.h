#pragma once
// The about content: the application's name and version, the language, the notice switch, the mascot
// switches (once a Lumenfall edition was seen), the licence agreement and privacy policy, and "Init App",
// which resets the application and ends it. Taps on the name's value, exactly diagnosticTapCount of them
// within one diagnosticTapWindow, switch diagnostic mode on. Shown as the desktop settings area's pane and,
// in the phone layout, inside AboutAppScreen.
#include <functional>

#include <QPointer>
#include <QWidget>

#include <QColor>

#include "platform/scheduler.h"
#include "platform/state_holder.h"

class AppLocalizations;
class CorvaneListManager;
class GlobalStateManager;
class QVBoxLayout;
class StateHolders;

// What the about pane works with: the holders its rows show and set, the primary colour it is drawn in, the
// stored flags the notice switch resets and the device list the reset clears.
struct AboutServices {
    StateHolders& state;
    StateHolder<QColor>& primaryColor;
    GlobalStateManager& globalState;
    CorvaneListManager& registry;
};

class AboutApp : public QWidget {
    Q_OBJECT
public:
    // The diagnostic gesture.
    static constexpr Millis diagnosticTapWindow{3000};
    static constexpr int diagnosticTapCount = 7;

    explicit AboutApp(const AboutServices& services, QWidget* parent = nullptr);

    // Ends the process after a reset (exitApplication unless a test replaced it).
    static std::function<void(int)>& exiter();

    int tapCount() const { return _taps; }
    bool languagePanelExpanded() const { return _languageExpanded; }
    // A tap on the application name's value.
    void tapAppName();
    // The language panel's header and rows.
    void setLanguagePanelExpanded(bool expanded);
    void chooseLanguage(const QString& locale);
    void setNotice(bool on);
    // The reset flow: confirmation, clearing, the end dialog, the end of the process.
    void startInitApp();

private:
    void rebuild();
    // The sections of the rows, in their order.
    void addInformationRows(QWidget* content, const AppLocalizations& t);
    void addLanguagePanel(QWidget* content, const AppLocalizations& t);
    void addSwitchRows(QWidget* content, const AppLocalizations& t);
    void addNavigationRows(QWidget* content, const AppLocalizations& t);
    void endTapWindow();
    void finishReset();

    AboutServices _services;
    QVBoxLayout* _rows = nullptr;
    QWidget* _column = nullptr;
    int _taps = 0;
    TimerHandle _tapWindow;
    bool _languageExpanded = false;
    bool _resetting = false;
};

// The phone layout's page of "/home/about_app": a title bar with a back arrow over a scrolling AboutApp.
class AboutAppScreen : public QWidget {
    Q_OBJECT
public:
    explicit AboutAppScreen(const AboutServices& services, QWidget* parent = nullptr);
    AboutApp* content() const { return _content; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AboutApp* _content;
};
