#pragma once
// The phone layout's home page: one page per section in a sideways page view above a bottom navigation bar,
// on the device's wallpaper, with the bus-reset and loading overlays over everything. It starts device
// discovery once, is the view-model's message-bar host on every build, and shows the Bluetooth activation or
// add-device page in place of everything while those gates are set (never on the desktop).
// Every change of the section, whoever makes it, slides the view to its page in 300 ms; page reports during
// any such move are ignored, and only the latest move's end opens them again, so overlapping changes end on
// the latest section. A swipe sets the section (the firmware page keeps its screen); a tap in the bar also
// sends the firmware page back to its first screen. While a firmware update holds the navigation lock,
// nothing is selected, the bar takes no taps and the view does not swipe.
#include <array>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "state/providers.h"
#include "view/home/home_page.h"

class LoadingOverlay;
class MessageBarHostWidget;
class PageView;
class PhoneNavigationBar;
class UsbBusResetOverlay;

class Home : public HomePage {
    Q_OBJECT
public:
    static constexpr int pageMoveMillis = 300;

    explicit Home(const PageServices& services, QWidget* parent = nullptr);

    // New section pages in the order of the sections: control, settings and firmware update, and the
    // diagnostic page (full width) when asked for.
    static std::vector<QWidget*> getMainDisplay(const PageServices& services, bool includeDiagnostic = false);

    // Re-reads every holder the page follows and lays the page out again.
    void build();

    PageView* pageView() const { return _pageView; }
    PhoneNavigationBar* bar() const { return _bar; }
    // The page of a section (null for the diagnostic page before diagnostic mode).
    QWidget* sectionPage(NavigationSection s) const;
    // The page the view shows (or is nearest to while moving).
    QWidget* currentSectionPage() const;
    bool isPageAnimating() const { return _isPageAnimating; }

private:
    void place() override;
    void moveToSection(NavigationSection s);
    void onPageChanged(int index);
    void onBarTapped(NavigationSection s);

    QWidget* _frame = nullptr;
    PageView* _pageView = nullptr;
    PhoneNavigationBar* _bar = nullptr;
    std::vector<QWidget*> _mainDisplay;
    QPointer<QWidget> _diagnosticPage;
    bool _isPageAnimating = false;
    unsigned _moveGeneration = 0;
};
