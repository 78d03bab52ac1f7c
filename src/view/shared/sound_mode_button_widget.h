#pragma once
// The round button that steps to the next enabled sound mode, like the button on the neck speaker.
#include <QWidget>

#include "model/corvane_model.h"

class QorControlViewModel;

class SoundModeButtonWidget : public QWidget {
    Q_OBJECT
public:
    // viewModel: the process-wide one when null.
    SoundModeButtonWidget(CorvaneModelPtr model, QorControlViewModel* viewModel = nullptr, QWidget* parent = nullptr);
    const CorvaneModelPtr& model() const { return _model; }
    // A newer record whose button looks the same: the press goes from it.
    void setModel(CorvaneModelPtr model) { _model = std::move(model); }
    QWidget* button() const { return _button; }
    void press();

private:
    CorvaneModelPtr _model;
    QorControlViewModel* _viewModel;
    QWidget* _button = nullptr;
};
