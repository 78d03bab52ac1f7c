#pragma once
// What both layouts' small slider cards (Speaker Balance, Bass Level, Chat Volume, Volume balance) take from
// the control binding: a title, the record's value, an information text and the two end texts. Each layout
// draws its own card; setValue (a new record) never calls the slider's callbacks.
#include <functional>
#include <utility>

#include <QString>

#include "view/shared/control_card.h"

class StepSliderCard : public ControlCard {
    Q_OBJECT
public:
    using Callback = std::function<void(double)>;
    // The two end texts of a card that shows them instead of a label; empty texts show none.
    using EndTexts = std::function<std::pair<QString, QString>(double value)>;

    using ControlCard::ControlCard;

    virtual void setTitle(const QString& title) = 0;
    virtual void setValue(double value) = 0;
    virtual void setInfoText(const QString& text) = 0;
    virtual void setEndTexts(EndTexts texts) = 0;
    // Columns left and right of the slider.
    virtual void setSideColumns(QWidget* left, QWidget* right) = 0;
};
