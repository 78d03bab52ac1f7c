#pragma once
// What the settings list's rows are built of: a label with its information icon, value texts, a slider
// beside its value, an indented panel body, the selection colour and the lamp levels of a record.
#include <cmath>
#include <vector>

#include <QColor>

#include "model/corvane_model.h"
#include "model/device_feature_config.h"
#include "platform/state_holder.h"

class MySlider;
class QLabel;
class QWidget;

namespace setting_parts {
using K = DeviceFeatureKind;

inline long roundHalfAway(double v) { return std::lround(v); }  // lround rounds halves away from zero

QColor selectionColor(StateHolder<QColor>& primary);
// The label and its information icon.
QWidget* labelWithInfo(const QString& label, const QString& description);
QLabel* valueLabel(Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
// A row: the slider taking five parts of the width, a gap of 24 and the value text in its box.
QWidget* sliderWithValue(MySlider* slider, QWidget* value, double valueWidth);
// A panel body with its indentation.
QWidget* indented(QWidget* content, int left, int right);
// The selected lamp's two levels, or none when the record has no such lamp.
const std::vector<double>* lampLevels(const CorvaneModel& m);
}  // namespace setting_parts
