#pragma once
// What both layouts' small slider cards (Speaker Balance, Bass Level, Chat Volume, Volume balance) take from
// the control binding: a title, the record's value, an information text and the two end texts. Each layout
// draws its own card, making the widgets the accessors below return; setValue (a new record) never calls the
// slider's callbacks.
#include <functional>
#include <utility>

#include <QString>

#include "view/shared/control_card.h"

class MySlider;
class MyTooltipInfoIcon;
class QLabel;

class StepSliderCard : public ControlCard {
    Q_OBJECT
public:
    using Callback = std::function<void(double)>;
    // The two end texts of a card that shows them instead of a label; empty texts show none.
    using EndTexts = std::function<std::pair<QString, QString>(double value)>;

    virtual void setTitle(const QString& title) = 0;
    virtual void setValue(double value) = 0;
    virtual void setInfoText(const QString& text) = 0;
    virtual void setEndTexts(EndTexts texts) = 0;
    // Columns left and right of the slider.
    virtual void setSideColumns(QWidget* left, QWidget* right) = 0;

    double value() const { return _value; }
    MySlider* slider() const { return _slider; }
    QLabel* titleLabel() const { return _title; }
    // The end texts (empty when hidden).
    QLabel* leftEndLabel() const { return _leftEnd; }
    QLabel* rightEndLabel() const { return _rightEnd; }
    MyTooltipInfoIcon* infoIcon() const { return _info; }

protected:
    StepSliderCard(double value, QWidget* parent) : ControlCard(parent), _value(value) {}

    double _value;
    QLabel* _title = nullptr;
    MySlider* _slider = nullptr;
    MyTooltipInfoIcon* _info = nullptr;
    QLabel* _leftEnd = nullptr;
    QLabel* _rightEnd = nullptr;
    EndTexts _endTexts;
};
