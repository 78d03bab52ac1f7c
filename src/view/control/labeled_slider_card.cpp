/*
 * Lays out a slider card whose texts follow its value, and keeps those texts placed when the row,
 * scale or language changes. The constructor builds the title row, an empty label row and the
 * slider; the setters then fill these layouts, so their insert positions depend on the order built
 * there. Value labels stand outside the layout: empty slots take the row's shares, and the event
 * filter moves each label whenever its slot moves. A new value enters through setValue, and bind
 * turns it into the visible label and the end texts. The slots and labels are parallel lists, so
 * one index serves both.
 */
#include "view/control/labeled_slider_card.h"

#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "view/common/my_slider.h"
#include "view/common/my_tooltip.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

namespace {
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}
}  // namespace

// The fixed card height in the current scale, so restyle has to apply it again after a rescale.
double LabeledSliderCard::height() { return SizeExtension::wMax(120); }

// Both callbacks go straight to the slider. The card adds no handler of its own here, so its
// labels follow a drag only when the owner answers with setValue.
LabeledSliderCard::LabeledSliderCard(QString title, double value, double min, double max, bool centreTrack,
                                     Callback onChanged, Callback onChangeEnd, QWidget* parent)
    : StepSliderCard(value, parent) {
    setObjectName(QStringLiteral("LabeledSliderCard"));
    setFixedHeight(int(std::round(height())));
    _title = plainLabel(title, this);
    MyTextStyles::displayPhoneEditLabel().applyTo(_title);
    _slider = new MySlider(value, std::move(onChanged), std::move(onChangeEnd), min, max, 1, true, this);
    _slider->setCentreTrack(centreTrack);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(innerMargin, innerMargin, innerMargin, 4);
    column->setSpacing(0);
    // The title sits at index 0 and the stretch at index 1. setInfoText relies on this when it
    // inserts the icon at 1, directly after the title.
    _titleRow = new QHBoxLayout;
    _titleRow->setSpacing(4);
    _titleRow->addWidget(_title);
    _titleRow->addStretch(1);
    column->addLayout(_titleRow);
    column->addStretch(1);
    _labelRow = new QHBoxLayout;
    _labelRow->setContentsMargins(0, 0, 0, 0);
    _labelRow->setSpacing(0);
    // Labels and slider share one column, so side columns added later narrow both equally and the
    // labels stay lined up with the track.
    auto* middle = new QVBoxLayout;
    middle->setSpacing(0);
    middle->addLayout(_labelRow);
    middle->addWidget(_slider);
    _sliderRow = new QHBoxLayout;
    _sliderRow->setSpacing(0);
    _sliderRow->addLayout(middle, 1);
    column->addLayout(_sliderRow);
}

// Appends to the row and to both lists, so it is meant for one call per card. The rule's result is
// an index into labels, counted from 0.
void LabeledSliderCard::setLabels(const std::vector<ValueLabel>& labels, double edgeGap, VisibleLabel visible) {
    _visible = std::move(visible);
    _edgeGap = edgeGap;
    if (edgeGap > 0) _labelRow->addSpacing(int(std::round(SizeExtension::wMax(edgeGap))));
    const TextStyle style = MyTextStyles::displayMedium();
    for (const auto& label : labels) {
        // The row shares its width out to empty slots; each label is laid over its slot.
        auto* slot = new QWidget(this);
        // With the width hint ignored, only the stretch factors divide the row: stretches 1, 2, 1
        // over 200 px give 50, 100 and 50.
        slot->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        slot->installEventFilter(this);
        _labelRow->addWidget(slot, label.stretch);
        _slots.push_back(slot);
        auto* l = plainLabel(label.text, this);
        style.applyTo(l);
        l->setAlignment(label.alignment | Qt::AlignVCenter);
        QSizePolicy sp = l->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        l->setSizePolicy(sp);
        _labels.push_back(l);
    }
    if (edgeGap > 0) _labelRow->addSpacing(int(std::round(SizeExtension::wMax(edgeGap))));
    fitSlots();
    bind();
}

// Gives each slot the height of its label's text, since an empty widget would otherwise hold no
// room for the label laid over it. Run it after each font change.
void LabeledSliderCard::fitSlots() {
    for (size_t i = 0; i < _slots.size(); ++i) _slots[i]->setFixedHeight(_labels[i]->sizeHint().height());
}

// Slots and labels are both children of the card, so a slot's geometry can be used for its label
// unchanged. The event still goes on to the base class.
bool LabeledSliderCard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        for (size_t i = 0; i < _slots.size(); ++i)
            if (_slots[i] == watched) placeLabel(i);
    }
    return StepSliderCard::eventFilter(watched, event);
}

void LabeledSliderCard::placeLabel(size_t i) {
    // The slot's place, widened to the text where the text needs more: around the slot's centre, or from its
    // outer edge for a label aligned to one side.
    QLabel* l = _labels[i];
    // For a slot at x 100, 40 wide, and a text of 60, a centred label starts at 90, a left-aligned
    // one at 100 and a right-aligned one at 80. QRect::right() is left + width - 1, hence the + 1
    // in the right-aligned case.
    const QRect slot = _slots[i]->geometry();
    const int need = l->sizeHint().width();
    QRect r = slot;
    if (need > slot.width()) {
        const Qt::Alignment a = l->alignment();
        if (a & Qt::AlignLeft) r.setWidth(need);
        else if (a & Qt::AlignRight) r.setLeft(slot.right() + 1 - need);
        else r = QRect(slot.left() - (need - slot.width()) / 2, slot.top(), need, slot.height());
    }
    l->setGeometry(r);
}

// Creates both labels empty and lets bind fill them from the current value. They share the row
// equally and, unlike the value labels, are laid out by the row itself.
void LabeledSliderCard::setEndTexts(EndTexts texts) {
    _endTexts = std::move(texts);
    const TextStyle style = MyTextStyles::displayMedium();
    _leftEnd = plainLabel(QString(), this);
    _rightEnd = plainLabel(QString(), this);
    style.applyTo(_leftEnd);
    style.applyTo(_rightEnd);
    _leftEnd->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _rightEnd->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _labelRow->addWidget(_leftEnd, 1);
    _labelRow->addWidget(_rightEnd, 1);
    bind();
}

void LabeledSliderCard::setSideColumns(QWidget* left, QWidget* right) {
    left->setParent(this);
    right->setParent(this);
    // The order becomes left column, gap, labels with slider, gap, right column. Only the middle
    // has a stretch, so it takes the width the columns leave.
    _sliderRow->insertWidget(0, left, 0, Qt::AlignVCenter);
    _sliderRow->insertSpacing(1, 10);
    _sliderRow->addSpacing(10);
    _sliderRow->addWidget(right, 0, Qt::AlignVCenter);
}

void LabeledSliderCard::setInfoText(const QString& text) {
    // The icon is made on the first call; later calls only change its message.
    if (!_info) {
        _info = new MyTooltipInfoIcon(text, this);
        _titleRow->insertWidget(1, _info, 0, Qt::AlignVCenter);
    }
    _info->setMessage(text);
}

void LabeledSliderCard::setTitle(const QString& title) {
    if (_title->text() != title) _title->setText(title);
    _slider->setAccessibleName(title);
}

// Fonts come first, because the slot heights and label widths below are measured from them.
void LabeledSliderCard::restyle() {
    setFixedHeight(int(std::round(height())));
    MyTextStyles::displayPhoneEditLabel().applyTo(_title);
    const TextStyle style = MyTextStyles::displayMedium();
    for (QLabel* l : _labels) style.applyTo(l);
    for (QLabel* l : {_leftEnd, _rightEnd})
        if (l) style.applyTo(l);
    // The room at both ends of the labels, in the new scale.
    if (_edgeGap > 0 && _labelRow->count() > 1) {
        // Computed from the design length and not from the last pixel width, so rounding does not
        // add up over several rescales. An end item that is not a spacer is left alone.
        const int gap = int(std::round(SizeExtension::wMax(_edgeGap)));
        for (int at : {0, _labelRow->count() - 1})
            if (QSpacerItem* s = _labelRow->itemAt(at)->spacerItem()) s->changeSize(gap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        // A layout does not notice changeSize on its spacer by itself; without this the old gaps
        // would stay.
        _labelRow->invalidate();
    }
    fitSlots();
    // Placed directly, since a slot that keeps its geometry sends no event even though its text
    // may now need another width.
    for (size_t i = 0; i < _slots.size(); ++i) placeLabel(i);
    // The end words in the language in use.
    bind();
}

void LabeledSliderCard::setValue(double value) {
    // The slider is compared too: a drag can move it while the card's value stays, and setting
    // that same value must then put it back.
    if (value == _value && _slider->value() == value) return;
    _value = value;
    _slider->setValue(value);
    bind();
}

void LabeledSliderCard::bind() {
    // Without a rule, or when the rule gives nothing, every value label is hidden. A result of 1
    // among three labels shows just the second.
    const auto shown = _visible ? _visible(_value) : std::nullopt;
    for (int i = 0; i < int(_labels.size()); ++i) _labels[size_t(i)]->setVisible(shown && *shown == i);
    if (_endTexts && _leftEnd) {
        const auto [left, right] = _endTexts(_value);
        if (_leftEnd->text() != left) _leftEnd->setText(left);
        if (_rightEnd->text() != right) _rightEnd->setText(right);
    }
}

// Tests isHidden because isVisible would also be false for a chosen label while the card itself is
// not on screen.
QStringList LabeledSliderCard::visibleLabelTexts() const {
    QStringList out;
    for (auto* l : _labels)
        if (!l->isHidden()) out << l->text();
    return out;
}
