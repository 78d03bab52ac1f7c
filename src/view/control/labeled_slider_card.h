#pragma once
// The control page's other slider cards (Speaker Balance, Bass Level, Chat Volume, Volume balance): a card
// wMax(120) high with its title (and an information icon where it has one), a row of value labels and a
// slider with step 1 and divisions. Of the labels only the one for the current rounded value is visible; the
// others keep their place. Each label stands on its share of the row and is as wide as its text where the
// share is narrower. setValue (a rebuild with the record's value) never calls the callbacks.
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "view/shared/step_slider_card.h"

class MySlider;
class MyTooltipInfoIcon;
class QHBoxLayout;
class QLabel;

struct ValueLabel {
    QString text;
    int stretch = 1;
    Qt::Alignment alignment = Qt::AlignHCenter;
};

class LabeledSliderCard : public StepSliderCard {
    Q_OBJECT
public:
    using VisibleLabel = std::function<std::optional<int>(double value)>;

    LabeledSliderCard(QString title, double value, double min, double max, bool centreTrack, Callback onChanged,
                      Callback onChangeEnd, QWidget* parent = nullptr);

    // A row of labels, with a gap of wMax(edgeGap) at both ends, and the rule of which one is visible.
    void setLabels(const std::vector<ValueLabel>& labels, double edgeGap, VisibleLabel visible);
    void setEndTexts(EndTexts texts) override;
    // Columns left and right of the slider, 10 px from it.
    void setSideColumns(QWidget* left, QWidget* right) override;
    void setInfoText(const QString& text) override;
    void setTitle(const QString& title) override;

    void setValue(double value) override;
    const std::vector<QLabel*>& labels() const { return _labels; }
    // Each label's share of the row.
    const std::vector<QWidget*>& labelSlots() const { return _slots; }
    // The labels shown now (their texts, in order).
    QStringList visibleLabelTexts() const;

    static double height();

protected:
    void restyle() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bind();
    void fitSlots();
    void placeLabel(size_t i);

    QHBoxLayout* _titleRow;
    QHBoxLayout* _labelRow;
    QHBoxLayout* _sliderRow;
    std::vector<QLabel*> _labels;
    // Where each label stands: the row's share of the width, which the label widens to its text.
    std::vector<QWidget*> _slots;
    double _edgeGap = 0;  // design length of the room left of the first label and right of the last
    VisibleLabel _visible;
};
