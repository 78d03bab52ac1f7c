#pragma once
// The desktop home page: a navigation rail at the left and the page of the current section beside it, the
// edition panel over the rail, the wallpaper beneath and the bus-reset and loading overlays over everything.
// It starts device discovery once, is the view-model's message-bar host on every build, and shows the
// Bluetooth activation or add-device page in place of everything while those gates are set (never on the
// desktop). While a firmware update holds the navigation lock, no rail button is selected or enabled and the
// edition panel is gone; the section shown stays.
#include <array>

#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "state/providers.h"
#include "view/home/home_page.h"
#include "view/util/page_services.h"

class ElevatedButton;
class HomeEditionPanel;
class LoadingOverlay;
class MessageBarHostWidget;
class QScrollArea;
class QStackedWidget;
class UsbBusResetOverlay;

class NavigationRail : public QWidget {
    Q_OBJECT
public:
    explicit NavigationRail(const PageServices& services, QWidget* parent = nullptr);

    void bind(const CorvaneModel& record, NavigationSection current, bool locked, bool diagnostic);
    // The section buttons (control, settings, firmware update, diagnostic).
    ElevatedButton* button(NavigationSection s) const { return _buttons[size_t(s)]; }
    bool isSelected(NavigationSection s) const { return _selected[size_t(s)]; }
    // The battery icon shown; none while the device is not ready.
    QWidget* batteryIcon() const { return _battery && !_battery->isHidden() ? _battery.data() : nullptr; }
    // The box the battery icon sits at the bottom of, and the edition panel's height.
    static double boxLimit(Model model);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void place();
    void press(NavigationSection s);
    // The buttons, their icons and the battery in the new scale.
    void restyle();

    PageServices _services;
    std::array<ElevatedButton*, 4> _buttons{};
    std::array<bool, 4> _selected{};
    std::array<QWidget*, 4> _icons{};
    QPointer<QWidget> _battery;
    int _batteryLevel = -1;
    Model _model = Model::tkvrm20;
    bool _ready = false;
};

class HomeTablet : public HomePage {
    Q_OBJECT
public:
    explicit HomeTablet(const PageServices& services, QWidget* parent = nullptr);
    ~HomeTablet() override;

    // Re-reads every holder the page follows and lays the page out again.
    void build();

    NavigationRail* rail() const { return _rail; }
    // The page of a section, made when first asked for.
    QWidget* sectionPage(NavigationSection s) const;
    QWidget* currentSectionPage() const;
    // Holds the sections; scrolls them sideways while the window is narrower than the layout's design width.
    QScrollArea* sectionScroll() const { return _sectionScroll; }
    // Null while the panel is not shown.
    HomeEditionPanel* editionPanel() const;

protected:
    // The panel's place follows the rail's height and the panel's own size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place() override;

    QWidget* _content = nullptr;
    NavigationRail* _rail = nullptr;
    QStackedWidget* _sections = nullptr;
    QScrollArea* _sectionScroll = nullptr;
    QWidget* _sectionHolder = nullptr;
    mutable std::array<QWidget*, 4> _pages{};
    HomeEditionPanel* _panel = nullptr;
    Model _model = Model::tkvrm20;
};
