#pragma once
// The phone equaliser card's drop-down of sound modes: every id of the record's order, enabled or not;
// choosing one makes it the current mode and sends it.
#include <QWidget>

#include "model/corvane_model.h"

class QorControlViewModel;

class SelectSoundModeMenu : public QWidget {
    Q_OBJECT
public:
    // viewModel: the process-wide one when null.
    SelectSoundModeMenu(CorvaneModelPtr model, QorControlViewModel* viewModel = nullptr, QWidget* parent = nullptr);
    // Shows a new record; sends nothing.
    void setModel(CorvaneModelPtr model);

private:
    CorvaneModelPtr _model;
    QorControlViewModel* _viewModel;
};
