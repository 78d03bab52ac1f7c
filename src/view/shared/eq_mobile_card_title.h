#pragma once
// The title row of the phone layout's equaliser card: "Equalizer", the front/rear label shrunk to fit (down
// to font size 6) and the switch that runs HomeLogic::handleEqDisplayToggle. The expand icon exists only on
// phone platforms on a screen that is not a tablet, so a desktop build never shows it.
#include <functional>

#include <QWidget>

#include "model/corvane_model.h"
#include "view/util/control_context.h"

class QLabel;
class MySwitch;
class QorControlViewModel;

class MobileEqCardTitle : public QWidget {
    Q_OBJECT
public:
    MobileEqCardTitle(const ControlContext& services, CorvaneModelPtr model, std::function<void()> onAnimationUpdate,
                      std::function<void()> onExpand, QWidget* parent = nullptr);

    MySwitch* toggle() const { return _switch; }
    QLabel* titleLabel() const { return _title; }
    QLabel* frontRearLabel() const { return _label; }
    QWidget* expandIcon() const { return _expand; }
    // The font size the front/rear label got to fit its width.
    double labelFontSize() const { return _labelFontSize; }

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitLabel();

    CorvaneModelPtr _model;
    ControlContext _services;
    std::function<void()> _onAnimationUpdate;
    std::function<void()> _onExpand;
    QLabel* _title = nullptr;
    QLabel* _label = nullptr;
    MySwitch* _switch = nullptr;
    QWidget* _expand = nullptr;
    double _labelFontSize = 0;
};
