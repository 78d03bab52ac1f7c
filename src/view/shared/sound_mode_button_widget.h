#pragma once
// The round button that steps to the next enabled sound mode, like the button on the neck speaker.
#include <QWidget>

#include "model/corvane_model.h"

class QorControlViewModel;

class SoundModeButtonWidget : public QWidget {
    Q_OBJECT
public:
    SoundModeButtonWidget(QorControlViewModel& vm, CorvaneModelPtr model, QWidget* parent = nullptr);
    const CorvaneModelPtr& model() const { return _model; }
    // A newer record whose button looks the same: the press goes from it.
    void setModel(CorvaneModelPtr model) { _model = std::move(model); }
    QWidget* button() const { return _button; }
    void press();

private:
    QorControlViewModel& _vm;
    CorvaneModelPtr _model;
    QWidget* _button = nullptr;
};
