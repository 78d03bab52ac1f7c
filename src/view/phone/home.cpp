#include "view/phone/home.h"

#include <QVBoxLayout>

#include "view/common/message_bar_host_widget.h"
#include "view/diagnostic/diagnostic_screen.h"
#include "view/firmware/firmware_update_screen.h"
#include "view/home/home_backdrop.h"
#include "view/home/home_overlays.h"
#include "view/home/home_sections.h"
#include "view/phone/bottom_bar.h"
#include "view/phone/page_view.h"
#include "view/phone/phone_control_screen.h"
#include "view/phone/phone_settings_main_screen.h"
#include "view/shared/firmware_update_container.h"
#include "view/shared/main_background.h"
#include "view/theme/wall_paper.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

std::vector<QWidget*> Home::getMainDisplay(const PageServices& services, bool includeDiagnostic) {
    std::vector<QWidget*> pages{new phone::ControlScreen(services), new phone::SettingsMainScreen(services),
                                new FirmwareUpdateScreen(services)};
    if (includeDiagnostic) pages.push_back(new DiagnosticScreen(services, true));
    return pages;
}

Home::Home(const PageServices& services, QWidget* parent) : HomePage(services, parent) {
    setObjectName(QStringLiteral("Home"));
    // Desktop windows have no orientation: the portrait-only request of phones has nothing to do here.

    _frame = new MainBackground(this);
    _frame->setObjectName(QStringLiteral("pageFrame"));
    auto* column = new QVBoxLayout(_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _pageView = new PageView(int(_services.state.navigation.value()), _frame);
    column->addWidget(_pageView, 1);
    _bar = new PhoneNavigationBar(_frame);
    _bar->setFixedHeight(_bar->sizeHint().height());
    column->addWidget(_bar);

    // The lists are made once: a page cannot sit in two of them, so the diagnostic page joins later.
    _mainDisplay = getMainDisplay(_services);
    for (auto* p : _mainDisplay) _pageView->addPage(p);

    makeOverlays();

    connect(_pageView, &PageView::pageChanged, this, &Home::onPageChanged);
    connect(_bar, &PhoneNavigationBar::tapped, this, &Home::onBarTapped);

    followHolders([this] { build(); });
    // The one section listener: every change, from the bar, a swipe or elsewhere, moves the view.
    _services.state.navigation.watch(this, [this](const NavigationSection& s) {
        build();
        moveToSection(s);
    });
    _services.state.locale.watch(this, [this](const QString&) { build(); });
    build();
    _pageView->jumpToPage(int(_services.state.navigation.value()));
}

QWidget* Home::sectionPage(NavigationSection s) const { return _pageView->page(int(s)); }
QWidget* Home::currentSectionPage() const { return _pageView->page(_pageView->currentPage()); }

void Home::moveToSection(NavigationSection s) {
    const unsigned generation = ++_moveGeneration;
    _isPageAnimating = true;
    _pageView->animateToPage(int(s), Millis(pageMoveMillis), [this, generation](bool) {
        // Only the latest move reopens the reports; an earlier one ending (or being replaced) does not.
        if (generation == _moveGeneration) _isPageAnimating = false;
    });
}

void Home::onPageChanged(int index) {
    if (_isPageAnimating || navigationLocked()) return;
    // A swipe: the section follows; the firmware page keeps its screen.
    _services.state.navigation.set(NavigationSection(index));
}

void Home::onBarTapped(NavigationSection s) {
    if (navigationLocked()) return;
    _services.state.navigation.set(s);
    _services.firmware.setScreen(FirmwareUpdateScreenType::top);
}

void Home::build() {
    CorvaneModelPtr r;
    beginBuild(_frame, r);
    const CorvaneModel blank;
    const CorvaneModel& m = r ? *r : blank;
    const NavigationSection section = _services.state.navigation.value();
    const bool locked = navigationLocked();
    const bool diagnostic = _services.state.diagnostic.value();

    if (diagnostic && !_diagnosticPage) {
        _diagnosticPage = new DiagnosticScreen(_services, true);
        _pageView->addPage(_diagnosticPage);
    }
    _pageView->setSwipeEnabled(!locked);
    _bar->bind(m, section, locked, diagnostic);
    endBuild(m);
}

void Home::place() {
    placeBackdrop();
    _bar->setFixedHeight(_bar->sizeHint().height());
    _frame->setGeometry(rect());
    placeOverlays();
}
