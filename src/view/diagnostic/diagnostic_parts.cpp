/*
 * Makes the labels, rows, buttons and panel headers the diagnostic page is put together from. Text
 * goes through scaledLabel, which takes a function returning a style instead of a finished style,
 * so that the size can be worked out afresh when the scale changes. Heights that depend on the
 * scale are set again in onRescale callbacks, and TextButton also follows the lines its text wraps
 * to. A panel header only reports a tap; its owner decides what opens and tells the header through
 * setOpen.
 */
#include "view/diagnostic/diagnostic_parts.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/scheduler.h"
#include "view/common/icon_glyph.h"
#include "view/common/my_switch_list_tile.h"
#include "view/shared/legal_widgets.h"
#include "view/theme/keep_styled.h"
#include "view/util/size_extension.h"

namespace diagnostic_parts {

// A function and not a constant: wMax(14) is read at each call, so a later restyle gets the size
// for the scale of that moment.
TextStyle rowStyle() { return MyTextStyles::baseTextStyle().withSize(SizeExtension::wMax(14)); }
TextStyle downloadStyle() { return MyTextStyles::baseTextStyle().withSize(SizeExtension::wMax(16)).withColor(Qt::black); }

QLabel* scaledLabel(const QString& text, TextStyle (*style)(), bool wrap, QWidget* parent) {
    QLabel* l = plainTextLabel(text, style(), wrap, parent);
    keepStyled(l, style);
    return l;
}

// Null is accepted, so a first build can call this with nothing to replace. The widget exists
// until the event loop deletes it, so a caller that keeps a pointer must clear or overwrite it.
void retire(QWidget* w) {
    if (!w) return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

DiagnosticPanelHeader::DiagnosticPanelHeader(const QString& title, bool open, std::function<void()> onTap, QWidget* parent)
    : TapButton(parent), _onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_onTap) Scheduler::runGuarded(_onTap, "diagnostic panel");
    });
    setMinimumHeight(48);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 8, 0);
    auto* t = scaledLabel(title, &rowStyle, true, this);
    l->addWidget(t, 1);
    _arrow = new IconGlyph(open ? expandLess : expandMore, 24, QColor(0xE6FFFFFF), this);
    l->addWidget(_arrow);
}

// Only the arrow is replaced, so this can run inside the header's own click handler. The new arrow
// goes to the end of the layout, right of the title again.
void DiagnosticPanelHeader::setOpen(bool open) {
    delete _arrow;
    rebuildArrow(open);
}

void DiagnosticPanelHeader::rebuildArrow(bool open) {
    _arrow = new IconGlyph(open ? expandLess : expandMore, 24, QColor(0xE6FFFFFF), this);
    layout()->addWidget(_arrow);
}

namespace {
// A flat button around a wrapping text: as high as the text's lines at its width in the font it has now.
class TextButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // Without a width the plain hint stands. With one, the wrapped text can only raise it: a plain
    // hint of 30 and 52 needed for two lines give 52.
    QSize sizeHint() const override {
        QSize s = QPushButton::sizeHint();
        if (layout() && width() > 0) s.setHeight(std::max(s.height(), layout()->totalHeightForWidth(width())));
        return s;
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QPushButton::resizeEvent(e);
        // _height holds the last wrapped height, so the parent layout is asked again only when the
        // number of lines really changed the height, not at every resize.
        if (layout() && layout()->totalHeightForWidth(width()) != _height) {
            _height = layout()->totalHeightForWidth(width());
            updateGeometry();
        }
    }
    bool event(QEvent* e) override {
        // The text's font changed (a restyle): the lines it takes may have too.
        if (e->type() == QEvent::LayoutRequest && layout()) {
            const int h = layout()->totalHeightForWidth(width());
            if (h != _height) {
                _height = h;
                updateGeometry();
            }
        }
        return QPushButton::event(e);
    }

private:
    int _height = 0;
};
}  // namespace

QWidget* infoRow(const QString& label, const QString& value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(8, 2, 8, 2);
    // Both wrap: on a narrow window a row is never wider than the page.
    auto* a = scaledLabel(label, &rowStyle, true, row);
    auto* b = scaledLabel(value, &rowStyle, true, row);
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    b->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(a);
    l->addWidget(b, 1);
    // bindInfo works out the same height for its rows, so the two formulas must stay equal. With
    // wMax(14) at 17.5, px gives 18 and the row is at least 30 high.
    SizeExtension::onRescale(row, [row] { row->setMinimumHeight(px(SizeExtension::wMax(14)) + 12); });
    return row;
}

QPushButton* textButton(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new TextButton(parent);
    b->setObjectName(name);
    b->setAccessibleName(text);  // its face is a label
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 8px; }"));
    auto* l = new QHBoxLayout(b);
    l->setContentsMargins(8, 6, 8, 6);
    auto* t = scaledLabel(text, &MyTextStyles::displayCopyToClipboard, true, b);
    t->setAlignment(Qt::AlignCenter);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(t);
    SizeExtension::onRescale(b, [b, t] { b->setMinimumHeight(t->sizeHint().height() + 12); });
    return b;
}

MySwitchListTile* serviceSwitch(const QString& text, bool value, std::function<void(bool)> onChanged, QWidget* parent) {
    auto* t = scaledLabel(text, &rowStyle, true, nullptr);
    auto* tile = new MySwitchListTile(t, value, std::move(onChanged), parent);
    // Trimming lets a caller indent the text: "     NXP" is shown with its spaces but named "NXP".
    tile->setObjectName(text.trimmed());
    return tile;
}
}  // namespace diagnostic_parts
