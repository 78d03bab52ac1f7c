/*
 * Makes the small widgets that settings rows are put together from, and reads the selection colour
 * and a record's lamp levels for them. The widgets come back without a parent, so the caller has
 * to place them.
 */
#include "view/settings/setting_screen_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "view/common/my_slider.h"
#include "view/common/my_tooltip.h"
#include "view/settings/settings_widgets.h"

namespace setting_parts {
// Works on a copy, so the stored colour keeps its own alpha; 128 of 255 lets about half of what is
// behind show through.
QColor selectionColor(StateHolder<QColor>& primary) {
    QColor c = primary.value();
    c.setAlpha(128);
    return c;
}

QWidget* labelWithInfo(const QString& label, const QString& description) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(plainLabel(label, MyTextStyles::displayPhoneEditLabel(), box), 0, Qt::AlignVCenter);
    row->addWidget(new MyTooltipInfoIcon(description, box), 0, Qt::AlignVCenter);
    row->addStretch(1);
    return box;
}

QLabel* valueLabel(Qt::Alignment align) {
    auto* l = plainLabel(QString(), MyTextStyles::displayPhoneEditLabel());
    l->setObjectName(QStringLiteral("value"));
    l->setAlignment(align);
    return l;
}

QWidget* sliderWithValue(MySlider* slider, QWidget* value, double valueWidth) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    slider->setParent(box);
    row->addWidget(slider, 5);
    row->addSpacing(24);
    value->setParent(box);
    // The fixed width keeps the slider's length the same while the text beside it changes.
    value->setFixedWidth(int(std::lround(valueWidth)));
    row->addWidget(value, 0);
    return box;
}

QWidget* indented(QWidget* content, int left, int right) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(left, 0, right, 8);
    content->setParent(box);
    l->addWidget(content);
    return box;
}

// The pointer leads into m and is valid no longer than that record. With two lamps the indexes 0
// and 1 pass the range test, while -1 and 2 give null, as does a lamp with fewer than two levels.
const std::vector<double>* lampLevels(const CorvaneModel& m) {
    if (m.ledIndex < 0 || m.ledIndex >= int64_t(m.primaryColorSettings.size())) return nullptr;
    const auto& pair = m.primaryColorSettings[size_t(m.ledIndex)];
    return pair.size() >= 2 ? &pair : nullptr;
}
}  // namespace setting_parts
