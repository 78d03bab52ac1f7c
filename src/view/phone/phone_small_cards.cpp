/*
 * Places a slider card's parts by hand instead of with a layout. New values, label functions and
 * end texts pass through bind(), which refreshes the texts and the label's visibility, then hands
 * over to place(); changes of size, title, icon and side columns go to place() directly. place()
 * has two arrangements: end texts under the slider, or a slider filling the lower three quarters,
 * with side columns beside it when they are set. The free functions turn a value into a label
 * through an index lookup and return an empty string where the lookup finds no index, which hides
 * the label.
 */
#include "view/phone/phone_small_cards.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>

#include "view/common/my_slider.h"
#include "view/common/my_tooltip.h"
#include "view/shared/control_values.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

namespace {
// Rounds half away from zero, so labelSide at 8.5 becomes 9 pixels.
int px(double v) { return int(std::lround(v)); }
constexpr double labelSide = 8.5;
constexpr int endGap = 10;

// Plain text stops QLabel from reading markup in a title or label as formatting.
QLabel* plainLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}
}  // namespace

// Both sides of the centre read as plus, as a distance from the middle: index 1 and index 5 both
// give "+2", index 3 gives "0".
QString speakerBalanceLabel(double value) {
    static const std::array<const char*, 7> texts{"+3", "+2", "+1", "0", "+1", "+2", "+3"};
    const auto i = speakerBalanceLabelIndex(value);
    return i ? QString::fromLatin1(texts[size_t(*i)]) : QString();
}

QString bassLevelLabel(double value) {
    const auto i = bassLevelLabelIndex(value);
    return i ? QString::number(*i + 1) : QString();
}

// Signed, unlike the balance label: index 1 gives "-2", index 5 gives "+2".
QString chatVolumeLabel(double value) {
    static const std::array<const char*, 7> texts{"-3", "-2", "-1", "0", "+1", "+2", "+3"};
    const auto i = chatVolumeLabelIndex(value);
    return i ? QString::fromLatin1(texts[size_t(*i)]) : QString();
}

// Hides QWidget::height(), so height() inside this class is the height derived from the scale, not
// the widget's current one.
double PhoneSmallSliderCard::height() { return SizeExtension::wMax(80); }

PhoneSmallSliderCard::PhoneSmallSliderCard(double value, double min, double max, bool centreTrack, Callback onChanged,
                                           Callback onChangeEnd, QWidget* parent)
    : StepSliderCard(value, parent) {
    setObjectName(QStringLiteral("PhoneSmallSliderCard"));
    setFixedHeight(px(height()));
    setMinimumWidth(0);
    _title = plainLabel(this);
    _label = plainLabel(this);
    MyTextStyles::displayMedium().applyTo(_label);
    _label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _slider = new MySlider(value, std::move(onChanged), std::move(onChangeEnd), min, max, 1, true, this);
    _slider->setCentreTrack(centreTrack);
    // Needs the title, label and slider made above, since place() uses all three. No label
    // function is set yet, so the label starts hidden.
    bind();
}

void PhoneSmallSliderCard::setLabelFor(LabelFor labelFor) {
    _labelFor = std::move(labelFor);
    bind();
}

void PhoneSmallSliderCard::setEndTexts(EndTexts texts) {
    _endTexts = std::move(texts);
    _leftEnd = plainLabel(this);
    _rightEnd = plainLabel(this);
    _leftEnd->setObjectName(QStringLiteral("leftEndLabel"));
    _rightEnd->setObjectName(QStringLiteral("rightEndLabel"));
    MyTextStyles::displayMedium().applyTo(_leftEnd);
    MyTextStyles::displayMedium().applyTo(_rightEnd);
    _leftEnd->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _rightEnd->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _leftEnd->show();
    _rightEnd->show();
    bind();
}

// Takes both columns as children, so the card deletes them; neither may be null. setParent() hides
// a widget, hence the show() calls.
void PhoneSmallSliderCard::setSideColumns(QWidget* left, QWidget* right) {
    _left = left;
    _right = right;
    _left->setParent(this);
    _right->setParent(this);
    _left->show();
    _right->show();
    place();
}

void PhoneSmallSliderCard::setInfoText(const QString& text) {
    if (!_info) {
        _info = new MyTooltipInfoIcon(text, this);
        _info->show();
    }
    _info->setMessage(text);
    place();
}

void PhoneSmallSliderCard::setTitle(const QString& title) {
    _title->setText(title);
    _slider->setAccessibleName(title);
    place();
}

void PhoneSmallSliderCard::setValue(double value) {
    _value = value;
    _slider->setValue(value);
    bind();
}

// isHidden() tells whether the label itself was hidden, so the answer also holds while the card is
// not on screen.
QString PhoneSmallSliderCard::shownLabel() const { return _label->isHidden() ? QString() : _label->text(); }

void PhoneSmallSliderCard::bind() {
    const QString label = _labelFor ? _labelFor(_value) : QString();
    _label->setText(label);
    _label->setVisible(!label.isEmpty());
    if (_endTexts && _leftEnd) {
        const auto [left, right] = _endTexts(_value);
        _leftEnd->setText(left);
        _rightEnd->setText(right);
    }
    // Comes last because the label's text and visibility decide how much room the title gets.
    place();
}

void PhoneSmallSliderCard::restyle() {
    setFixedHeight(px(height()));
    const TextStyle style = MyTextStyles::displayMedium();
    // The end labels are null on cards without end texts. The title is not in this list because
    // place() picks its size.
    for (QLabel* l : {_label, _leftEnd, _rightEnd})
        if (l) style.applyTo(l);
    bind();  // the end words in the language in use
    // The title is fitted again in the new scale (a resize reaches the card before the window's new scale).
    place();
}

bool PhoneSmallSliderCard::event(QEvent* e) {
    // A side column's size hint changed (a rescale): placed again from the new hints.
    if (e->type() == QEvent::LayoutRequest) place();
    return StepSliderCard::event(e);
}

void PhoneSmallSliderCard::resizeEvent(QResizeEvent* e) {
    StepSliderCard::resizeEvent(e);
    place();
}

void PhoneSmallSliderCard::place() {
    const int w = width();
    const int h = height();
    const int margin = innerMargin;
    const int side = px(labelSide);
    // The label at the top right, with 8.5 on each side.
    int labelWidth = 0;
    if (!_label->isHidden()) {
        labelWidth = _label->sizeHint().width();
        _label->setGeometry(w - side - labelWidth, margin / 2, labelWidth, _label->sizeHint().height());
        labelWidth += 2 * side;
    }
    // The title on one line at the top left, shrunk (down to 8) until it fits beside the label and the icon.
    const int infoWidth = _info ? _info->sizeHint().width() + 4 : 0;
    // labelWidth already holds its gaps, so a label 21 wide takes 21 + 9 + 9 = 39; without one,
    // the margin alone is kept free on the right.
    const int room = std::max(0, w - margin - infoWidth - std::max(labelWidth, margin));
    // Starts from the full size each time, so a shrunk title grows back when room returns.
    TextStyle style = MyTextStyles::displayMedium();
    double size = style.fontSize;
    // Goes down in half-point steps; the max() lands exactly on 8, so the loop ends even when the
    // title does not fit.
    while (size > 8 && QFontMetricsF(style.withSize(size).font()).horizontalAdvance(_title->text()) > room)
        size = std::max(8.0, size - 0.5);
    _titleSize = size;
    style.withSize(size).applyTo(_title);
    const QSize t = _title->sizeHint();
    const int titleWidth = std::min(t.width(), room);
    _title->setGeometry(margin, margin / 2, titleWidth, t.height());
    if (_info) {
        const QSize s = _info->sizeHint();
        _info->setGeometry(margin + titleWidth + 4, margin / 2 + (t.height() - s.height()) / 2, s.width(), s.height());
    }
    if (_endTexts && _leftEnd) {
        // Volume balance: the slider in the middle, the two texts at the bottom, 10 apart.
        // Each in its half; where a text needs more, both take their own widths, a size smaller at a time (not
        // below 8) until the two fit side by side.
        const int half = std::max(0, (w - 2 * margin - endGap) / 2);
        TextStyle endStyle = MyTextStyles::displayMedium();
        auto widthAt = [&](QLabel* l, double s) {
            return int(std::ceil(QFontMetricsF(endStyle.withSize(s).font()).horizontalAdvance(l->text())));
        };
        double endSize = endStyle.fontSize;
        int wl = widthAt(_leftEnd, endSize), wr = widthAt(_rightEnd, endSize);
        // Decided at the full size and kept. With 250 inside the margins each half is 120: texts
        // of 150 and 80 do not fit the halves, but 150 + 10 + 80 = 240 fits the row, so they keep
        // their size.
        const bool halves = wl <= half && wr <= half;
        while (!halves && endSize > 8 && wl + endGap + wr > w - 2 * margin) {
            endSize = std::max(8.0, endSize - 0.5);
            wl = widthAt(_leftEnd, endSize);
            wr = widthAt(_rightEnd, endSize);
        }
        for (QLabel* l : {_leftEnd, _rightEnd}) endStyle.withSize(endSize).applyTo(l);
        const int lh = _leftEnd->sizeHint().height();
        if (halves) {
            _leftEnd->setGeometry(margin, h - lh - margin / 2, half, lh);
            _rightEnd->setGeometry(margin + half + endGap, h - lh - margin / 2, half, lh);
        } else {
            _leftEnd->setGeometry(margin, h - lh - margin / 2, wl, lh);
            _rightEnd->setGeometry(w - margin - wr, h - lh - margin / 2, wr, lh);
        }
        // Below the title row: the title or the info icon, whichever reaches lower.
        const int infoBottom = _info ? _info->geometry().bottom() + 1 : 0;
        const int top = std::max(margin / 2 + t.height(), infoBottom);
        _slider->setGeometry(margin / 2, top, w - margin, std::max(0, h - lh - margin / 2 - top));
        return;
    }
    // The slider fills the lower three quarters, between the side columns when there are any.
    const int top = h / 4;
    int left = margin / 2;
    int right = w - margin / 2;
    if (_left && _right) {
        const QSize ls = _left->sizeHint();
        const QSize rs = _right->sizeHint();
        // The columns are centred on the slider's height: with h at 80 the slider starts at 20 and
        // cy is 20 + 30 = 50.
        const int cy = top + (h - top) / 2;
        _left->setGeometry(margin, cy - ls.height() / 2, ls.width(), ls.height());
        _right->setGeometry(w - margin - rs.width(), cy - rs.height() / 2, rs.width(), rs.height());
        left = margin + ls.width() + endGap;
        right = w - margin - rs.width() - endGap;
    }
    _slider->setGeometry(left, top, std::max(0, right - left), h - top);
}
