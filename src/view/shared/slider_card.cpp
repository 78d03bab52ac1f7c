#include "view/shared/slider_card.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QVBoxLayout>

#include "view/common/my_slider.h"
#include "view/shared/control_values.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

RollingNumber::RollingNumber(int value, QWidget* parent) : QWidget(parent), _from(value), _to(value) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    syncPlate();
    _ticker = new FrameTicker(this, [this] {
        syncPlate();
        update();
        if (rollProgress() < 1.0) return true;
        _from = _to;
        return false;
    });
}

bool RollingNumber::syncPlate() {
    const bool opaque = ControlCard::plateColor().alpha() == 255;
    if (opaque != testAttribute(Qt::WA_OpaquePaintEvent)) setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    return opaque;
}

void RollingNumber::changeEvent(QEvent* e) {
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) syncPlate();
    _lookHeld = false;
    QWidget::changeEvent(e);
}

void RollingNumber::resizeEvent(QResizeEvent* e) {
    _lookHeld = false;
    QWidget::resizeEvent(e);
}

double RollingNumber::rollProgress() const {
    if (_from == _to) return 1.0;
    const double t = double((scheduler().now() - _start).count()) / double(rollTime.count());
    return std::clamp(t, 0.0, 1.0);
}

void RollingNumber::setNumber(int value) {
    if (value == _to) return;
    _from = _to;
    _to = value;
    _start = scheduler().now();
    _lookHeld = false;
    _ticker->restart();
    syncPlate();
    update();
}

void RollingNumber::paintEvent(QPaintEvent*) {
    if (testAttribute(Qt::WA_OpaquePaintEvent) && !syncPlate()) {
        // The plate turned see-through since the last look: what lies under the number is painted first.
        if (parentWidget()) parentWidget()->update(geometry());
        return;
    }
    QPainter p(this);
    const double t = rollProgress();
    const bool rolling = t < 1.0 && _from != _to;
    // Up for a larger number, down for a smaller one.
    const double dir = _to > _from ? -1.0 : 1.0;
    const double h = height();
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        // On the opaque plate each number is drawn once, plate and all, and a frame of the roll copies the two
        // faces one above the other: no text is laid out again while it rolls. The look is read at a roll's
        // first frame and at rest; the frames in between keep it (a look that changes mid-roll shows at the
        // roll's end).
        if (!rolling || !_lookHeld) {
            const TextStyle style = MyTextStyles::displayMedium();
            const QColor plate = ControlCard::plateColor();
            const QFont font = style.font().resolve(this->font());
            const qreal dpr = std::max<qreal>(1.0, devicePixelRatioF());
            QImage::Format format = QImage::Format_ARGB32_Premultiplied;
            if (QPaintDevice* target = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
                target && target->devType() == QInternal::Image)
                format = static_cast<QImage*>(target)->format();
            const FaceLook look{size(), dpr, format, plate.rgba(), style.color.rgba(), font};
            if (!(look == _faceLook)) {
                _faceLook = look;
                for (Face& f : _faces) f = {};
            }
            _lookHeld = rolling;
        }
        if (!rolling) {
            p.drawImage(QPoint(0, 0), face(_to));
            return;
        }
        const int fromAt = int(std::lround(dir * h * t));
        p.drawImage(QPoint(0, fromAt), face(_from));
        p.drawImage(QPoint(0, fromAt - int(dir) * height()), face(_to));
        return;
    }
    p.setPen(MyTextStyles::displayMedium().color);
    p.setClipRect(rect());
    for (const PaintedTextRun& run : paintedTexts()) run.draw(p);
}

QList<PaintedTextRun> RollingNumber::paintedTexts() const {
    const QFont font = MyTextStyles::displayMedium().font();
    const double t = rollProgress();
    if (t >= 1.0 || _from == _to) return {{QString::number(_to), font, rect(), Qt::AlignCenter}};
    // Up for a larger number, down for a smaller one.
    const double dir = _to > _from ? -1.0 : 1.0;
    const double h = height();
    return {{QString::number(_from), font, QRectF(rect()).translated(0, dir * h * t), Qt::AlignCenter},
            {QString::number(_to), font, QRectF(rect()).translated(0, -dir * h * (1.0 - t)), Qt::AlignCenter}};
}

bool RollingNumber::FaceLook::operator==(const FaceLook& o) const {
    return size == o.size && dpr == o.dpr && format == o.format && plate == o.plate && color == o.color &&
           font == o.font;
}

const QImage& RollingNumber::face(int number) {
    // Two faces: the numbers a roll goes from and to; a third number takes the place of the one not wanted.
    for (const Face& f : _faces)
        if (f.number == number && !f.image.isNull()) return f.image;
    const int other = number == _to ? _from : _to;
    Face& slot = (_faces[0].number == other && !_faces[0].image.isNull()) ? _faces[1] : _faces[0];
    const FaceLook& look = _faceLook;
    slot.number = number;
    slot.image = QImage(look.size * look.dpr, look.format);
    slot.image.setDevicePixelRatio(look.dpr);
    QPainter p(&slot.image);
    const QRect area(QPoint(0, 0), look.size);
    p.fillRect(area, QColor::fromRgba(look.plate));
    p.setFont(look.font);
    p.setPen(QColor::fromRgba(look.color));
    p.drawText(area, Qt::AlignCenter, QString::number(number));
    return slot.image;
}

namespace {
// Where the volume picture stands. On an opaque plate it fills its box with the plate's colour, so a new
// picture repaints the holder and the picture alone, not the card and the page under them; on a see-through
// plate it is see-through.
class IconHolder : public QWidget {
public:
    explicit IconHolder(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        syncPlate();
    }
    // Opaque exactly while the plate is; returns whether it is.
    bool syncPlate() {
        const bool opaque = ControlCard::plateColor().alpha() == 255;
        if (opaque != testAttribute(Qt::WA_OpaquePaintEvent)) setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        return opaque;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!testAttribute(Qt::WA_OpaquePaintEvent)) return;
        if (!syncPlate()) {
            // The plate turned see-through since the last look: what lies under the holder is painted first.
            if (parentWidget()) parentWidget()->update(geometry());
            return;
        }
        QPainter(this).fillRect(rect(), ControlCard::plateColor());
    }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) syncPlate();
        QWidget::changeEvent(e);
    }
};
}  // namespace

double SliderCard::tabletHeight() { return SizeExtension::wMax(120); }
double SliderCard::phoneHeight() { return SizeExtension::wMax(68); }

SliderCard::SliderCard(QString title, double value, double min, double max, Callback onChanged, Callback onChangeEnd,
                       IconMaker icon, bool isTablet, QWidget* parent)
    : ControlCard(parent), _value(value), _isTablet(isTablet), _makeIcon(std::move(icon)) {
    setObjectName(QStringLiteral("SliderCard"));
    setFixedHeight(int(std::round(isTablet ? tabletHeight() : phoneHeight())));
    _title = new QLabel(this);
    _title->setTextFormat(Qt::PlainText);
    _title->setText(title);
    (isTablet ? MyTextStyles::displayPhoneEditLabel() : MyTextStyles::displayMedium()).applyTo(_title);
    _slider = new MySlider(value, std::move(onChanged), std::move(onChangeEnd), min, max, 1, false, this);
    _slider->setUnderlay([] { return ControlCard::plateColor(); });
    // The number and the icon show what the thumb shows (a value outside the range sits mid-track).
    _number = new RollingNumber(roundHalfAway(_slider->shownValue()), this);
    _number->setFixedSize(int(std::round(SizeExtension::wMax(32))), int(std::round(SizeExtension::wMax(32))));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(innerMargin, innerMargin, isTablet ? 0 : 0, isTablet ? innerMargin : 4);
    column->setSpacing(0);
    column->addWidget(_title, 0, Qt::AlignLeft | Qt::AlignTop);
    _row = new QHBoxLayout;
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    if (isTablet) {
        // A third of the card empty above the row, the row in the other two thirds.
        column->addStretch(1);
        _row->addSpacing(0);
        placeIcon();
        _row->addSpacing(16);
        _row->addWidget(_slider, 1);
        _row->addWidget(_number);
        _row->addSpacing(10);
        column->addLayout(_row, 2);
    } else {
        // The row under the title takes what is left of the low card (wMax 68): the number keeps its width
        // and is only as high as its text, so it is never cut off at the card's bottom.
        column->addStretch(1);
        _number->setFixedSize(int(std::round(SizeExtension::wMax(32))),
                              QFontMetrics(MyTextStyles::displayMedium().font()).height() + 2);
        _row->addSpacing(16);
        placeIcon();
        _row->addSpacing(8);
        _row->addWidget(_slider, 1);
        _row->addWidget(_number);
        _row->addSpacing(16);
        column->addLayout(_row);
    }
}

void SliderCard::restyle() {
    setFixedHeight(int(std::round(_isTablet ? tabletHeight() : phoneHeight())));
    (_isTablet ? MyTextStyles::displayPhoneEditLabel() : MyTextStyles::displayMedium()).applyTo(_title);
    const int side = int(std::round(SizeExtension::wMax(32)));
    _number->setFixedSize(side, _isTablet ? side : QFontMetrics(MyTextStyles::displayMedium().font()).height() + 2);
    // The icon is sized from the window: made again, also where its picture stays the same.
    dropKeptIcons();
    _iconValue = -1;
    _iconKeyShown.clear();
    placeIcon();
}

void SliderCard::placeIcon() {
    const double value = _slider->shownValue();
    const int shown = roundHalfAway(value);
    if (_icon && shown == _iconValue) return;
    // The same picture for the new value (most steps of a level): the icon in place stays, with no relayout
    // and no picture read again.
    const QString key = _iconKey ? _iconKey(value) : QString();
    if (_icon && _iconKey && key == _iconKeyShown) {
        _iconValue = shown;
        return;
    }
    _iconKeyShown = key;
    // A picture shown before comes back as it was made (a volume going to and fro crosses the same levels):
    // the icons of a key wait in the holder beside the one shown, so nothing is read or made again.
    QPointer<QWidget>* kept = _iconKey ? &_keptIcons[key] : nullptr;
    QWidget* next = kept && *kept ? kept->data() : nullptr;
    if (!_iconHolder) {
        _iconHolder = new IconHolder(this);
        _row->insertWidget(iconSlot, _iconHolder, 0, Qt::AlignVCenter);
    }
    static_cast<IconHolder*>(_iconHolder)->syncPlate();
    if (!next) {
        next = _makeIcon ? _makeIcon(value, _iconHolder) : new QWidget(_iconHolder);
        if (next->parentWidget() != _iconHolder) next->setParent(_iconHolder);
        next->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (kept) *kept = next;
    }
    // The holder takes the icon's size (a change of size, after a rescale, is the only relayout).
    const QSize size = next->sizeHint().isValid() ? next->sizeHint() : next->size();
    _iconHolder->setFixedSize(size);
    next->setGeometry(QRect(QPoint(0, 0), size));
    if (next->isHidden()) next->show();
    if (_icon && _icon != next) {
        // A kept icon waits beside the holder's area, clipped away, rather than hidden: hiding and showing a
        // widget has the toolkit look up the pointer on the X server for enter and leave events.
        if (_iconKey) _icon->move(size.width() + _icon->width(), 0);
        else delete _icon;
    }
    _icon = next;
    _iconValue = shown;
}

void SliderCard::setIconKey(std::function<QString(double value)> key) {
    _iconKey = std::move(key);
    // The icon made before there was a key is the one of its key from now on.
    _keptIcons.clear();
    _iconKeyShown = _iconKey ? _iconKey(_slider->shownValue()) : QString();
    if (_iconKey && _icon) _keptIcons.insert(_iconKeyShown, _icon);
}

void SliderCard::dropKeptIcons() {
    for (const QPointer<QWidget>& w : std::as_const(_keptIcons)) delete w.data();
    _keptIcons.clear();
    delete _icon.data();
}

void SliderCard::setValue(double value) {
    if (value == _value && _slider->value() == value) return;
    _value = value;
    _slider->setValue(value);
    _number->setNumber(roundHalfAway(_slider->shownValue()));
    placeIcon();
}

void SliderCard::setTitle(const QString& title) {
    if (_title->text() != title) _title->setText(title);
    _slider->setAccessibleName(title);
}
