/*
 * Lays out a title, an optional information icon and a switch in one of two forms chosen at
 * construction. The tablet form puts all in one row with a fixed title style; the phone form puts
 * the switch below and shrinks the title to the card's width. Whatever changes that width or the
 * text leads back to fitTitle: a resize, a new title, a restyle, or an event of the title or icon
 * seen by the event filter.
 */
#include "view/shared/switch_card.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "view/common/my_switch.h"
#include "view/common/my_tooltip.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

double SwitchCard::tabletHeight() { return SizeExtension::wMax(120); }
double SwitchCard::phoneHeight() { return SizeExtension::wMax(80); }

SwitchCard::SwitchCard(QString title, bool value, std::function<void(bool)> onChanged, bool isTablet,
                       QString tooltipText, QWidget* parent)
    : ControlCard(parent), _isTablet(isTablet) {
    setObjectName(QStringLiteral("SwitchCard"));
    setFixedHeight(int(std::round(isTablet ? tabletHeight() : phoneHeight())));
    _title = new QLabel(this);
    _title->setTextFormat(Qt::PlainText);
    _title->setText(title);
    _switch = new MySwitch(value, std::move(onChanged), this);
    _switch->setAccessibleName(title);
    _info = new MyTooltipInfoIcon(tooltipText, this);
    _info->setVisible(!tooltipText.isEmpty());
    // A new application style sheet (a theme change) gives the title back the font it was polished with;
    // the title is fitted again then.
    _title->installEventFilter(this);
    // The room left for the title depends on the information icon, which takes its new size after a rescale
    // (later than the card may be fitted) and shows only with a tooltip text.
    _info->installEventFilter(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(innerMargin, innerMargin, innerMargin, innerMargin);
    column->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(4);
    titleRow->addWidget(_title, 0, Qt::AlignTop);
    titleRow->addWidget(_info, 0, Qt::AlignTop);
    if (isTablet) {
        MyTextStyles::displayPhoneEditLabel().applyTo(_title);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addLayout(titleRow);
        row->addStretch(1);
        row->addWidget(_switch, 0, Qt::AlignTop);
        column->addLayout(row);
        column->addStretch(1);
    } else {
        // One line, shrunk down to size 8 when it does not fit.
        TextStyle style = MyTextStyles::displayMedium();
        style.applyTo(_title);
        titleRow->addStretch(1);
        column->addLayout(titleRow);
        column->addStretch(1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(_switch);
        column->addLayout(row);
    }
}

// The icon widget always exists; callers get null while it has no text and is hidden.
MyTooltipInfoIcon* SwitchCard::infoIcon() const { return _info->message().isEmpty() ? nullptr : _info; }

void SwitchCard::resizeEvent(QResizeEvent* e) {
    ControlCard::resizeEvent(e);
    fitTitle();
}

bool SwitchCard::eventFilter(QObject* watched, QEvent* event) {
    // applyTo in fitTitle can itself raise a FontChange on the title; without the _fitting test
    // the fit would call itself again.
    if (watched == _title && event->type() == QEvent::FontChange && !_fitting) fitTitle();
    if (watched == _info &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Hide))
        fitTitle();
    return ControlCard::eventFilter(watched, event);
}

// The phone title takes its style inside fitTitle, so applying it here as well would undo the
// shrinking.
void SwitchCard::restyle() {
    setFixedHeight(int(std::round(_isTablet ? tabletHeight() : phoneHeight())));
    if (_isTablet) MyTextStyles::displayPhoneEditLabel().applyTo(_title);
    else fitTitle();
}

void SwitchCard::fitTitle() {
    if (_isTablet) return;
    TextStyle style = MyTextStyles::displayMedium();
    // The 4 is the spacing of the title row. With a width of 200, a margin of 12 and an icon 20
    // wide, 200 - 24 - 24 leaves 152. isHidden is used because isVisible is also false while the
    // card itself is not shown yet.
    const int room = width() - 2 * innerMargin - (_info->isHidden() ? 0 : _info->sizeHint().width() + 4);
    double size = style.fontSize;
    while (size > 8 && QFontMetrics(style.withSize(size).font()).horizontalAdvance(_title->text()) > room) size -= 0.5;
    // The loop goes down in steps of 0.5 and can pass the limit: 8.25 becomes 7.75, which is
    // raised to 8 here. At 8 a long title may still be wider than the room.
    style.fontSize = std::max(8.0, size);
    _fitting = true;
    style.applyTo(_title);
    _fitting = false;
}

void SwitchCard::setValue(bool value) { _switch->setValue(value); }
void SwitchCard::setTitle(const QString& title) {
    _title->setText(title);
    _switch->setAccessibleName(title);
    // Each fit starts from the style's full size, so a shorter title grows back.
    fitTitle();
}
void SwitchCard::setTooltipText(const QString& text) {
    _info->setMessage(text);
    // On a visible card this sends the icon a Show or Hide event, and the event filter fits the
    // title to the new room.
    _info->setVisible(!text.isEmpty());
}
