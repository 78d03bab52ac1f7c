#pragma once
// The equaliser card of the phone control page: the card title with the front/rear switch, the band sliders
// in a sideways scroll view with an always-visible scrollbar, and a row of "Edit", the sound-mode drop-down
// and the next-mode button. Its height follows the record's front/rear display (240 combined, 380 separate,
// scaled) with an animation; the sliders change to the record's arrangement only when that animation ends.
// After a flip of the card's switch the animation takes 200 ms, otherwise 1 ms.
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "platform/scheduler.h"
#include "view/shared/sound_mode_button_widget.h"
#include "platform/state_holder.h"
#include "view/util/control_context.h"

class EqualizerSlider;
class MobileEqCardTitle;
class QLabel;
class QScrollArea;
class QorControlViewModel;
class SelectSoundModeMenu;

class PhoneEqCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int flipDurationMs = 200;
    static constexpr int shortDurationMs = 1;

    // primaryColor: the sliders are built again in a new one; page: the page whose navigator shows the card's
    // dialogs and bars.
    PhoneEqCard(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* page,
                QWidget* parent = nullptr);

    // Shows the selected device's record (sliders, drop-down, buttons); the resize follows on the next turn.
    void bind();
    // What the card title's switch calls after it stored a new front/rear display.
    void onAnimationUpdate();

    // Which arrangement the sliders show: true = one combined section.
    bool showsCombined() const { return _combined; }
    int animationDurationMs() const { return _durationMs; }
    bool isAnimating() const { return _ticker.isActive(); }
    // Height and row position the card is animating to.
    int targetHeight() const { return _toHeight; }
    int rowTop() const;
    static double heightFor(bool combined);
    static double rowTopFor(bool combined);

    MobileEqCardTitle* title() const { return _title; }
    QScrollArea* scrollArea() const { return _scroll; }
    // The sliders of the arrangement shown now, by band order.
    const std::vector<EqualizerSlider*>& sliders() const { return _combined ? _combinedSliders : _separateSliders; }
    int sectionCount() const { return _combined ? 1 : 2; }
    QWidget* editButton() const { return _edit; }
    SelectSoundModeMenu* soundModeMenu() const { return _menu; }
    SoundModeButtonWidget* nextButton() const { return _next; }
    bool editOpen() const { return _editOpen; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void buildTitle();
    void buildSliders();
    void rebuildEdit(const CorvaneModel& record);
    void rebuildNext(const CorvaneModelPtr& record);
    void applyTarget();
    void tick();
    void finish();
    void showArrangement();
    void place();
    // The widths of the sliders' row for the card's width: at least the design widths, spread over a wider card.
    double fitFor(int cardWidth) const;
    void retext();
    QorControlViewModel& vm() const;

    ControlContext _services;
    StateHolder<QColor>& _primaryColor;
    QPointer<QWidget> _page;
    bool _combined = true;
    bool _drawnCombined = true;
    int _durationMs = shortDurationMs;
    // The resize animation.
    int _fromHeight = 0, _toHeight = 0, _fromRow = 0, _toRow = 0, _height = 0, _row = 0;
    Millis _start{0};
    int _runDuration = shortDurationMs;
    TimerHandle _ticker;
    TimerHandle _pendingTarget;

    MobileEqCardTitle* _title = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _sliderContent = nullptr;
    QWidget* _combinedBox = nullptr;
    QWidget* _separateBox = nullptr;
    std::vector<EqualizerSlider*> _combinedSliders;
    std::vector<EqualizerSlider*> _separateSliders;
    std::vector<QLabel*> _sectionTitles;  // combined, front, rear text
    QWidget* _rowBox = nullptr;
    QWidget* _editHolder = nullptr;
    QPointer<QWidget> _edit;
    SelectSoundModeMenu* _menu = nullptr;
    QWidget* _nextHolder = nullptr;
    QPointer<SoundModeButtonWidget> _next;
    QString _nextKey;  // the look and the side of _next
    std::optional<bool> _editBuiltDuskmire;
    int _editBuiltWidth = 0;  // the edit button's width in the scale it was made in
    bool _editOpen = false;
    double _fit = 1.0;  // the widths of the sliders' row, as a multiple of their design widths
    bool _refitQueued = false;
};
