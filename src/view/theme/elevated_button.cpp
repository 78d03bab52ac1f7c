/*
 * Paints a push button entirely from a ButtonStyle, with an optional text style, face picture and
 * wrapping caption. Setters skip unchanged values and otherwise request a repaint, plus a new
 * layout where the size may change. sizeHint(), heightForWidth() and paintEvent() must agree on
 * padding and on when the caption wraps, or the text will not fit the space the layout gave. With
 * wrapping on, a small event filter asks for a new layout when a resize changes the number of
 * lines.
 */
#include "view/theme/elevated_button.h"
#include "view/navigation/keyboard_focus.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

ElevatedButton::ElevatedButton(ButtonStyle style, QWidget* parent) : QPushButton(parent), _style(std::move(style)) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    KeyboardFocus::ensureInstalled();
}

void ElevatedButton::setCheckedState(bool checked) {
    // Must come first: Qt ignores setChecked on a button that is not checkable. The painting below
    // does not show the checked state.
    setCheckable(true);
    setChecked(checked);
}

void ElevatedButton::setButtonStyle(const ButtonStyle& style) {
    if (style == _style) return;
    _style = style;
    update();
}

void ElevatedButton::setTextStyle(const TextStyle& style) {
    // A style names no family: an equal style after a theme change still takes the new theme's face.
    if (style == _textStyle && testAttribute(Qt::WA_SetFont) && font() == style.font()) return;
    _textStyle = style;
    setFont(style.font());
    updateGeometry();
    update();
}

void ElevatedButton::setFaceImage(const QPixmap& image, bool cover) {
    // cacheKey identifies the pixmap's data, not its look: a copy of the current picture is
    // skipped, while a separately made one with equal pixels is taken.
    if (image.cacheKey() == _face.cacheKey() && cover == _faceCover) return;
    if (image.isNull() && _face.isNull() && cover == _faceCover) return;
    _face = image;
    _faceCover = cover;
    update();
}

QSize ElevatedButton::sizeHint() const {
    const QFontMetrics fm(font());
    QSize s(fm.horizontalAdvance(text()), fm.height());
    // Icon and caption are both centred on the same spot, so the larger extent counts, not the
    // sum.
    if (!icon().isNull()) s = s.expandedTo(iconSize());
    s += QSize(_style.padding.left() + _style.padding.right(), _style.padding.top() + _style.padding.bottom());
    s = s.expandedTo(_style.minimumSize);
    // A wrapping caption asks for the lines it takes at the width it was given (a layout keeps a button of
    // fixed height at its hint).
    if (_wraps && width() > 0) s.setHeight(std::max(s.height(), heightForWidth(width())));
    return s;
}


namespace {
// Asks the layout again when the button's width changes the lines its caption takes.
class WrapWatcher : public QObject {
public:
    // Parented to the button, so both go together and the pointer stays valid.
    explicit WrapWatcher(ElevatedButton* button) : QObject(button), _button(button) { button->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize && _button->wrapsText()) {
            const int h = _button->heightForWidth(_button->width());
            // Asking only when the height differs keeps a resize caused by the layout from
            // requesting yet another layout.
            if (h != _height) {
                _height = h;
                _button->updateGeometry();
            }
        }
        // The event is only observed; the button still handles it.
        return false;
    }

private:
    ElevatedButton* _button;
    int _height = 0;
};
}  // namespace

void ElevatedButton::setWrapsText(bool wraps) {
    if (wraps == _wraps) return;
    _wraps = wraps;
    // The property outlives switching wrapping off, so switching it on again does not add a second
    // watcher. The first one stays installed and idles while wrapsText() is false.
    if (wraps && !property("wrapWatched").toBool()) {
        setProperty("wrapWatched", true);
        new WrapWatcher(this);
    }
    // Narrower than its caption's one line and free to take the height of its lines (a push button is
    // otherwise at least as wide as its text and fixed at the height of its hint).
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wraps);
    policy.setHorizontalPolicy(wraps ? QSizePolicy::Preferred : QSizePolicy::Minimum);
    policy.setVerticalPolicy(wraps ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    setSizePolicy(policy);
    updateGeometry();
}

int ElevatedButton::heightForWidth(int width) const {
    const QFontMetrics fm(font());
    // Height of a single line with its padding, and at least the style's minimum; wrapped captions
    // never go below it.
    const int one = std::max(fm.height() + _style.padding.top() + _style.padding.bottom(), _style.minimumSize.height());
    if (!_wraps || text().isEmpty()) return one;
    // At least 1, so that padding wider than the button does not give a negative width to wrap in.
    const int room = std::max(1, width - _style.padding.left() - _style.padding.right());
    if (fm.horizontalAdvance(text()) <= room) return one;
    // The tall rectangle leaves the height open. Example: width 100 with 10 px padding at each
    // side leaves 80; a caption 150 wide that breaks into 32 px of lines, with 8 px padding above
    // and below, gives 48.
    const int lines = fm.boundingRect(QRect(0, 0, room, 1 << 20), Qt::TextWordWrap, text()).height();
    return std::max(one, lines + _style.padding.top() + _style.padding.bottom());
}

void ElevatedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    // A pen is centred on its path, so the shape is inset by half the border: 1 px for a border of
    // 2. Otherwise the outer half would be cut off at the widget's edge.
    QRectF r = QRectF(rect()).adjusted(_style.borderWidth / 2, _style.borderWidth / 2, -_style.borderWidth / 2,
                                       -_style.borderWidth / 2);
    QPainterPath shape;
    if (_style.circle) shape.addEllipse(r);
    else shape.addRoundedRect(r, _style.cornerRadius, _style.cornerRadius);

    QColor bg = enabled ? _style.background : _style.disabledBackground.value_or(_style.background);
    if (enabled && isDown()) bg = bg.lighter(130);
    p.fillPath(shape, bg);
    if (!_face.isNull()) {
        p.save();
        p.setClipPath(shape);
        if (_faceCover) {
            // Fills the button and lets the clip cut the surplus: a 50 by 50 picture on a 200 by
            // 100 button is scaled to 200 by 200 and drawn from y -50.
            const QSize scaled = _face.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            p.drawPixmap(QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled), _face);
        } else {
            p.drawPixmap(rect(), _face);
        }
        p.restore();
    }
    if (_style.borderWidth > 0) {
        p.setPen(QPen(_style.borderColor, _style.borderWidth));
        p.drawPath(shape);
    }

    // Order of precedence: when enabled, the style's foreground beats the text style's colour.
    // When disabled, disabledForeground comes first, then the text style's colour, then the
    // foreground. The palette is used if none of these is set.
    QColor fg = _textStyle ? _textStyle->color : _style.foreground.value_or(palette().color(QPalette::ButtonText));
    if (_style.foreground && enabled) fg = *_style.foreground;
    if (!enabled && _style.disabledForeground) fg = *_style.disabledForeground;
    const QRect content = rect().marginsRemoved(_style.padding);
    if (!icon().isNull()) {
        const QSize is = iconSize();
        const QRect ir(content.center() - QPoint(is.width() / 2, is.height() / 2), is);
        icon().paint(&p, ir, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    }
    if (!text().isEmpty()) {
        p.setPen(fg);
        p.setFont(font());
        // The same test as in heightForWidth(), so the caption wraps exactly when height was
        // requested for it.
        if (_wraps && QFontMetrics(font()).horizontalAdvance(text()) > content.width()) {
            p.drawText(content, Qt::AlignCenter | Qt::TextWordWrap, text());
        } else {
            // Shortening to the available width needs a text style; without one the full caption
            // is passed on.
            const QString t = _textStyle ? _textStyle->elided(text(), content.width()) : text();
            p.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, t);
        }
    }
}
