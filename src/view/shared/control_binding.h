#pragma once
// The control page's logic both layouts share. ControlSends: what each control sends for the selected device
// (a slider the raw value while dragging and the rounded one at the end). ControlBinding: the controls a page
// made and placed, handed in by the page; bind() applies a record to them (values, the cards the model and
// edition support, the ready and not-ready views, the drop-down) and never makes a control send; retext()
// sets the texts of the language. followRecord() ties a page to the record (through a RecordFollower: only
// the changed fields, only while shown), the language and the colour.
// ControlPage is what both pages are built on; the rest are the pieces they are made of.
#include <functional>

#include <QWidget>

#include "model/corvane_model.h"
#include "view/shared/step_slider_card.h"
#include "view/util/bind_on_show.h"
#include "view/util/control_context.h"
#include "view/util/page_services.h"

class AssetGenImage;
class DeviceSelectDropdownButtonMenu;
class DisconnectedScreen;
class MyTooltip;
class QLabel;
class QScrollArea;
class QorControlViewModel;
class QorSelector;
class SliderCard;
class SwitchCard;
struct TextStyle;

struct SliderSends {
    std::function<void(double)> whileDragging;
    std::function<void(double)> atTheEnd;
};

namespace ControlSends {
SliderSends volume(QorControlViewModel& vm);
SliderSends speakerBalance(QorControlViewModel& vm);
SliderSends bassLevel(QorControlViewModel& vm);
SliderSends chatVolume(QorControlViewModel& vm);
SliderSends volumeBalance(QorControlViewModel& vm);
std::function<void(bool)> virtualSurround(QorControlViewModel& vm);
// The power button: the question over page, and the power-off only after OK.
void askPowerOff(const ControlContext& services, QWidget* page);
}  // namespace ControlSends

class CorvaneListManager;
class GlobalStateManager;

struct ControlBinding {
    // The known devices decide whether the drop-down shows.
    CorvaneListManager* registry = nullptr;
    DeviceSelectDropdownButtonMenu* dropdown = nullptr;
    QWidget* connected = nullptr;
    DisconnectedScreen* disconnected = nullptr;
    QorSelector* selector = nullptr;
    SliderCard* volume = nullptr;
    StepSliderCard* speakerBalance = nullptr;
    StepSliderCard* bassLevel = nullptr;
    SwitchCard* surround = nullptr;
    StepSliderCard* chatVolume = nullptr;
    StepSliderCard* volumeBalance = nullptr;
    QLabel* frontLabel = nullptr;
    QLabel* rearLabel = nullptr;
    MyTooltip* powerTip = nullptr;

    // Sets the controls whose fields are among changes (the drop-down's visibility follows the registry).
    void bind(const CorvaneModel& record, const RecordChanges& changes) const;
    void retext() const;

    // The selected device's record, a blank one while there is none.
    static const CorvaneModel& record(const CorvaneModelPtr& selected);
    static CorvaneModelPtr selected(QorControlViewModel& vm);
    // Binds the record now and every new one while the page shows (a hidden page once when it shows), with
    // the fields that changed; every new record may bring the playback advice (also once after the first
    // frame, its shown flag in storedFlags); a new language runs retext and a bind of every field; a new
    // primaryColor runs recolour.
    static RecordFollower* followRecord(const ControlContext& services, StateHolder<QColor>& primaryColor,
                                        GlobalStateManager& storedFlags, QWidget* page, RecordFollower::Bind bind,
                                        std::function<void()> retext, std::function<void()> recolour);

    // The page's scroll area filling page, its content on the page background; returns the content.
    static QWidget* scrollingPage(QWidget* page, QScrollArea** scroll);
    // The volume card (its icon follows the rounded value).
    static SliderCard* makeVolumeCard(QorControlViewModel& vm, const QString& title, double value, bool isTablet,
                                      QWidget* parent);
    static SwitchCard* makeSurroundCard(QorControlViewModel& vm, bool value, bool isTablet, QWidget* parent);
    // The volume-balance card's two end texts (sound and chat shares).
    static StepSliderCard::EndTexts volumeBalanceTexts();
    // A picture (side by side) over a word beside the speaker-balance slider, in design lengths scaled with
    // wMax (width 0: as wide as it needs); the column takes the new scale and font after every rescale.
    static QWidget* balanceSide(const AssetGenImage& image, QLabel** word, double side, TextStyle (*style)(),
                                double width, QWidget* parent);
    // A card that takes the equal share of its row whatever its content.
    static QWidget* equalShare(QWidget* card);
};

// A widget whose parts its owner places whenever its size changes.
class PlacedOnResize : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent*) override;
};

// What both control pages are built on: the binding with the widgets the page hands it and their accessors,
// the power button's question, and the header laid out again on every resize. The pages build nearly every
// control of the area, so they keep the whole bundle and hand each card its part.
class ControlPage : public QWidget {
    Q_OBJECT
public:
    // The power button: the question, and the power-off only after OK.
    void askPowerOff();

    DeviceSelectDropdownButtonMenu* dropdown() const { return _c.dropdown; }
    QWidget* connectedContent() const { return _c.connected; }
    DisconnectedScreen* disconnectedScreen() const { return _c.disconnected; }
    QorSelector* selector() const { return _c.selector; }
    SliderCard* volumeCard() const { return _c.volume; }
    SwitchCard* virtualSurroundCard() const { return _c.surround; }
    // The words under the speaker-balance card's front and rear pictures.
    QLabel* frontLabel() const { return _c.frontLabel; }
    QLabel* rearLabel() const { return _c.rearLabel; }
    QScrollArea* scrollArea() const { return _scroll; }

protected:
    ControlPage(const PageServices& services, QWidget* parent);
    virtual void placeHeader() = 0;
    void resizeEvent(QResizeEvent*) override;
    // A rescale while the page was hidden placed the header from stale sizes; it is placed again on show.
    void showEvent(QShowEvent*) override;
    // The view-model and the state holders, the part most cards take.
    ControlContext control() const { return {_services.vm, _services.state}; }

    PageServices _services;
    ControlBinding _c;
    RecordFollower* _follow = nullptr;
    QScrollArea* _scroll = nullptr;
};
