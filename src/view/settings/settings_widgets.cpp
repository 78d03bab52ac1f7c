/*
 * Builds labels, rows, dividers and an expandable panel from Qt layouts, and paints text that
 * shrinks to its width. Row contents, panel values and arrows let mouse events through, so a press
 * on them reaches the TapArea around them. The panel's state lives in two flags; its methods
 * change one and call refresh, which alone turns them into visibility.
 */
#include "view/settings/settings_widgets.h"

#include <QHBoxLayout>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "view/common/chevron_right_icon.h"
#include "view/util/size_extension.h"

QLabel* plainLabel(const QString& text, const TextStyle& style, QWidget* parent) {
    auto* l = new QLabel(parent);
    // Set before the text so that QLabel does not guess the format: "<b>x</b>" appears with its
    // tags instead of as a bold x.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    style.applyTo(l);
    return l;
}

SettingsNavigationRow::SettingsNavigationRow(const QString& title, std::function<void()> onTap, QWidget* leading,
                                             QWidget* parent)
    : TapArea(std::move(onTap), parent) {
    setMinimumHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 24, 0);
    row->setSpacing(16);
    if (leading) {
        leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    setAccessibleName(title);
    _title = plainLabel(title, MyTextStyles::displaySettingAddDevice(), this);
    // The stretch of 1 below gives the title the width between icon and chevron. A longer title
    // wraps, and the row can grow with it because 56 is only a minimum height.
    _title->setWordWrap(true);
    _title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_title, 1, Qt::AlignVCenter);
    auto* chevron = new ChevronRightIcon(this);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
}

void SettingsNavigationRow::setSelected(bool selected, const QColor& selectionColor) {
    _selected = selected;
    setFill(selected ? selectionColor : QColor());
}

QWidget* settingsSectionTitle(const QString& text, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(10, 10, 0, 0);
    l->addWidget(plainLabel(text, MyTextStyles::displayPhoneEditLabel(), box));
    return box;
}

namespace {
class DividerLine : public QWidget {
public:
    DividerLine(double thickness, QWidget* parent) : QWidget(parent), _thickness(thickness) {
        setFixedHeight(16);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The line is white at about 12% opacity (0x1F is 31 of 255). It sits in the middle of the
        // fixed 16 height, at y = 8, so thickness does not change the space taken; at width 300 it
        // runs from x = 10 to 290.
        p.setPen(QPen(QColor::fromRgba(0x1FFFFFFF), _thickness));
        const double y = height() / 2.0;
        p.drawLine(QPointF(10, y), QPointF(width() - 10, y));
    }

private:
    double _thickness;
};
}  // namespace

QWidget* settingsDivider(QWidget* parent, double thickness) { return new DividerLine(thickness, parent); }

// Title, value, body and onToggle may each be empty. Widgets that are given become children of the
// panel or its header, so the panel owns them. The initial open state is not reported through
// onToggle.
SettingsExpansionPanel::SettingsExpansionPanel(QWidget* title, QWidget* value, QWidget* body, bool open,
                                               std::function<void(bool)> onToggle, QWidget* parent)
    : QWidget(parent), _value(value), _body(body), _open(open), _onToggle(std::move(onToggle)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _header = new TapArea([this] { toggle(); }, this);
    _header->setObjectName(QStringLiteral("panelHeader"));
    _header->setMinimumHeight(56);
    auto* row = new QHBoxLayout(_header);
    row->setContentsMargins(16, 4, 16, 4);
    row->setSpacing(8);
    // Without a value the title takes the width up to the arrow, so that what it holds on the right (the
    // phone layout's voice-chat choice below its label) ends at the header's right edge.
    if (title) {
        // Named by its title: the first label with words (a value shown beside it comes later).
        auto* label = qobject_cast<QLabel*>(title);
        if (!label)
            for (QLabel* l : title->findChildren<QLabel*>())
                if (!l->text().isEmpty()) {
                    label = l;
                    break;
                }
        if (label) _header->setAccessibleName(label->text());
        title->setParent(_header);
        row->addWidget(title, _value ? 0 : 1, Qt::AlignVCenter);
    }
    if (_value) {
        _value->setParent(_header);
        _value->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(_value, 1, Qt::AlignVCenter);
    } else if (!title) {
        row->addStretch(1);
    }
    _icon = new IconGlyph(SettingsIcons::expandMore, SizeExtension::wMax(24), QColor::fromRgba(0x8AFFFFFF), _header);
    _iconOpen = new IconGlyph(SettingsIcons::expandLess, SizeExtension::wMax(24), QColor::fromRgba(0x8AFFFFFF), _header);
    // Both arrows stay in the row and refresh shows exactly one of them.
    for (auto* icon : {_icon, _iconOpen}) {
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon, 0, Qt::AlignVCenter);
    }
    column->addWidget(_header);
    if (_body) {
        _body->setParent(this);
        column->addWidget(_body);
    }
    // Must come after the arrows are created, since refresh uses them without a null check.
    refresh();
}

void SettingsExpansionPanel::setOpen(bool open) {
    _open = open;
    refresh();
}

void SettingsExpansionPanel::setValueAlwaysShown(bool shown) {
    _valueAlwaysShown = shown;
    refresh();
}

void SettingsExpansionPanel::toggle() {
    _open = !_open;
    refresh();
    if (_onToggle) {
        // The callback runs last and from a local copy, so the function object stays alive even if
        // the handler destroys the panel; no member is read afterwards.
        auto cb = _onToggle;
        const bool open = _open;
        cb(open);
    }
}

void SettingsExpansionPanel::refresh() {
    if (_body) _body->setVisible(_open);
    if (_value) _value->setVisible(_valueAlwaysShown || !_open);
    _icon->setVisible(!_open);
    _iconOpen->setVisible(_open);
}

FittedTextLabel::FittedTextLabel(TextStyle style, Qt::Alignment alignment, double minSize, QWidget* parent)
    : QWidget(parent), _style(std::move(style)), _alignment(alignment), _minSize(minSize) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void FittedTextLabel::setText(const QString& text) {
    if (text == _text) return;
    _text = text;
    updateGeometry();
    update();
}

// Tries the style's size first and steps down until the text fits. From 10.5 with a minimum of 8
// it tries 10.5, 9.5 and 8.5, and the next step, 7.5, is raised to 8. Text too wide at the minimum
// stays at the minimum.
double FittedTextLabel::fittedSize() const {
    double size = _style.fontSize;
    while (size > _minSize && QFontMetricsF(_style.withSize(size).font()).horizontalAdvance(_text) > width()) size -= 1;
    return std::max(size, _minSize);
}

// Measured at the full style size, so the layout is asked for room for unshrunk text. The extra 2
// makes up for toSize rounding the width down.
QSize FittedTextLabel::sizeHint() const {
    return QFontMetricsF(_style.font()).size(Qt::TextSingleLine, _text).toSize() + QSize(2, 0);
}

// Painting draws these same runs, so what is reported here matches what is on screen, including
// the shrunk size.
QList<PaintedTextRun> FittedTextLabel::paintedTexts() const {
    return {{_text, _style.withSize(fittedSize()).font(), rect(), int(_alignment) | Qt::TextSingleLine, false, _style.color}};
}

void FittedTextLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (const PaintedTextRun& run : paintedTexts()) run.draw(p);
}
