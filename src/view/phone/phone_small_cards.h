#pragma once
// The small cards of the phone control page (Speaker Balance, Bass Level, Chat Volume, Volume balance): a card
// wMax(80) high with its title on one line at the top left (shrunk down to font size 8 when it does not fit),
// the current value's label at the top right and a slider with step 1 snapping to whole steps. A value whose
// rounded form lies outside the card's range shows no label. setValue (a new record) never calls the callbacks.
#include <functional>

#include <QString>

#include "view/shared/step_slider_card.h"

class MySlider;
class MyTooltipInfoIcon;
class QLabel;

class PhoneSmallSliderCard : public StepSliderCard {
    Q_OBJECT
public:
    // The label of a value; empty: none shown.
    using LabelFor = std::function<QString(double value)>;

    PhoneSmallSliderCard(double value, double min, double max, bool centreTrack, Callback onChanged,
                         Callback onChangeEnd, QWidget* parent = nullptr);

    void setLabelFor(LabelFor labelFor);
    // The two lower texts (left, right) instead of a label.
    void setEndTexts(EndTexts texts) override;
    // A picture over a word on each side of the slider, 10 from it.
    void setSideColumns(QWidget* left, QWidget* right) override;
    void setInfoText(const QString& text) override;
    void setTitle(const QString& title) override;
    void setValue(double value) override;

    // The value label (hidden when the value has none).
    QLabel* valueLabel() const { return _label; }
    // The label shown now, empty when none is.
    QString shownLabel() const;
    // The font size the title got to fit.
    double titleFontSize() const { return _titleSize; }

    static double height();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void restyle() override;

private:
    void bind();
    void place();

    QLabel* _label;
    QWidget* _left = nullptr;
    QWidget* _right = nullptr;
    LabelFor _labelFor;
    double _titleSize = 0;
};

// The labels of the cards, from the rounded value (nothing outside the range).
QString speakerBalanceLabel(double value);
QString bassLevelLabel(double value);
QString chatVolumeLabel(double value);
