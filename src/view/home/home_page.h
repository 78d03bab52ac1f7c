#pragma once
// What both home pages are built on: the services the shell hands the page (kept for its widgets); device
// discovery started once; the wallpaper and the Bluetooth gate page (HomeBackdrop) under or instead of the
// content; the bus-reset and loading overlays and the message bars over it; the dark ground; and the holders
// every home page follows. A page makes its content, then makeOverlays(); its build starts with beginBuild()
// and ends with endBuild(); its place() lays the content out between placeBackdrop() and placeOverlays().
#include <functional>

#include <QWidget>

#include "model/corvane_model.h"
#include "view/home/home_backdrop.h"
#include "view/util/page_services.h"

class LoadingOverlay;
class MessageBarHostWidget;
class UsbBusResetOverlay;

class HomePage : public QWidget {
    Q_OBJECT
public:
    UsbBusResetOverlay* busResetOverlay() const { return _busReset; }
    LoadingOverlay* loadingOverlay() const { return _loading; }
    MessageBarHostWidget* messageBars() const { return _messageBars; }
    QWidget* wallPaper() const { return _backdrop.wallPaper(); }
    // The Bluetooth page shown in place of everything, or null.
    QWidget* gatePage() const { return _backdrop.gatePage(); }

protected:
    HomePage(const PageServices& services, QWidget* parent);

    // The overlays and the message bars, made after the content so they lie over it.
    void makeOverlays();
    // rebuild on every new record (but one that changes only the sound levels), firmware-update state,
    // Bluetooth gate, diagnostic mode and primary colour.
    void followHolders(std::function<void()> rebuild);
    // Makes this page the message-bar host and brings the backdrop up to date; true while a gate page stands
    // instead of the content (content is hidden then). Returns the selected record through record.
    bool beginBuild(QWidget* content, CorvaneModelPtr& record);
    // The bus-reset overlay for the record, then place().
    void endBuild(const CorvaneModel& record);
    void placeBackdrop();
    void placeOverlays();

    // Whether a firmware update holds the navigation now.
    bool navigationLocked() const;

    virtual void place() = 0;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

    PageServices _services;

private:
    UsbBusResetOverlay* _busReset = nullptr;
    LoadingOverlay* _loading = nullptr;
    MessageBarHostWidget* _messageBars = nullptr;
    HomeBackdrop _backdrop;
    CorvaneModelPtr _followed;  // the record the last build followed
};
