#pragma once
// The enlarged equaliser of the phone layout, turned a quarter turn clockwise to use the screen's length:
// the current mode's name over the equaliser sections (one combined, or front and rear), and a strip with
// the return image, the "Show front and rear together" switch and the next-mode button. Lengths are design
// lengths scaled to the window without a clamp. It follows every new record of the selected device and
// closes itself (with every route above the home route) when the device stops being ready.
#include <vector>

#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "view/util/my_consumer_state.h"

class QLabel;
class EqualizerSlider;
class MySwitch;
class QorControlViewModel;
class QuarterTurnView;
class SoundModeButtonWidget;

class EqDialog : public QWidget, public MyConsumerState {
    Q_OBJECT
public:
    static constexpr QRgb background = 0xFF191919;
    static constexpr int edgeGap = 8;
    static constexpr double cornerRadius = 5;

    // primaryColor: the sections are built again in a new one.
    EqDialog(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* parent = nullptr);

    // The turned view and the upright layer it shows.
    QuarterTurnView* turnedView() const { return _view; }
    QWidget* layer() const { return _layer; }
    QLabel* modeName() const { return _name; }
    bool combined() const { return _combined; }
    int sectionCount() const { return _sectionCount; }
    const std::vector<EqualizerSlider*>& sliders() const { return _sliders; }
    EqualizerSlider* slider(int band) const;
    QWidget* returnButton() const { return _return; }
    MySwitch* toggle() const { return _switch; }
    SoundModeButtonWidget* nextModeButton() const;

    // Closes the dialog without a result (the return image).
    void closeDialog();

    // 8 from the edges of the navigator it is shown in.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync(const CorvaneModelPtr& record);
    void rebuildSections(bool combined);
    void rebuildNextButton(const CorvaneModelPtr& record);
    void flip(bool value);
    QorControlViewModel& vm() const;

    StateHolder<QColor>& _primaryColor;
    QuarterTurnView* _view = nullptr;
    QWidget* _layer = nullptr;
    QWidget* _sectionBox = nullptr;
    QPointer<QWidget> _sections;
    QLabel* _name = nullptr;
    QWidget* _return = nullptr;
    MySwitch* _switch = nullptr;
    QWidget* _nextSlot = nullptr;
    QPointer<SoundModeButtonWidget> _nextButton;
    std::vector<EqualizerSlider*> _sliders;
    bool _combined = true;
    bool _built = false;
    int _sectionCount = 0;
};

// Shows EqDialog through context's navigator, not closed by a tap outside it; its result is not used.
void showEqDialog(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* context);
