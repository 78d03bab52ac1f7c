/*
 * Wraps a child widget and floats a text label near it while the pointer is inside. Entering shows
 * the label at once or starts a timer, and leaving cancels the timer and hides the label. showTip
 * is also the refresh path: a new message, a move, a resize or a rescale runs it again while the
 * label is visible, and it measures and places the same label anew. The label is a child of the
 * window, so it can reach outside this widget's bounds and is positioned in window coordinates.
 */
#include "view/common/my_tooltip.h"

#include <algorithm>

#include <QEnterEvent>
#include <QVBoxLayout>

#include "view/common/icon_glyph.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

MyTooltip::MyTooltip(QString message, QWidget* child, Millis wait, QWidget* parent)
    : QWidget(parent), _message(std::move(message)), _child(child), _wait(wait) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes this widget the child's parent, so the child is deleted with it.
    if (_child) layout->addWidget(_child);
    // A tip that is shown follows its place through a resize of the window, once the pages are laid out anew.
    SizeExtension::onRescale(this, [this] {
        // Tested again in the next turn, because the pointer may have left and hidden the tip
        // meanwhile.
        if (isTipShown()) scheduler().nextTurn(this, [this] {
                if (isTipShown()) showTip();
            });
    });
}

void MyTooltip::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (isTipShown()) showTip();
}

void MyTooltip::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (isTipShown()) showTip();
}

MyTooltip::~MyTooltip() {
    _timer.cancel();
    // The window owns the label, so it would outlive this widget. The guarded pointer is null if
    // the window has already deleted it.
    if (_tip) _tip->deleteLater();
}

void MyTooltip::setMessage(const QString& message) {
    if (message == _message) return;
    _message = message;
    if (isTipShown()) showTip();
}

QPointF MyTooltip::tipPosition(const QSizeF& size, const QSizeF& tip, const QPointF& target, bool preferBelow,
                               double offset, double margin) {
    const bool fitsBelow = target.y() + offset + tip.height() <= size.height() - margin;
    const bool fitsAbove = target.y() - offset - tip.height() >= margin;
    // When neither side fits, the preferred one is kept. With the defaults, a tip 30 high at
    // target y 50 would start at -4 above, short of the margin of 10, so it goes below at 74 if
    // the window is at least 114 high.
    const bool below = preferBelow ? (fitsBelow || !fitsAbove) : !(fitsAbove || !fitsBelow);
    double y;
    if (below) y = std::min(target.y() + offset, size.height() - margin);
    else y = std::max(target.y() - offset - tip.height(), margin);
    double x;
    // A tip too wide for both margins is centred, and gives up the margins evenly.
    if (size.width() - margin * 2 < tip.width()) {
        x = (size.width() - tip.width()) / 2;
    } else {
        // The branch above guarantees margin <= width - margin, which std::clamp requires. In a
        // window 400 wide, a tip of 100 has its edge at 60: target 30 gives x = 10, target 200
        // gives x = 150.
        const double tx = std::clamp(target.x(), margin, size.width() - margin);
        const double edge = margin + tip.width() / 2;
        if (tx < edge) x = margin;
        else if (tx > size.width() - edge) x = size.width() - margin - tip.width();
        else x = tx - tip.width() / 2;
    }
    return {x, y};
}

void MyTooltip::showTip() {
    QWidget* win = window();
    if (!win || _message.isEmpty()) return;
    if (!_tip) {
        _tip = new QLabel(win);
        _tip->setObjectName(QStringLiteral("myTooltipTip"));
        _tip->setWordWrap(true);
        // Otherwise a tip lying under the pointer would take the hover from this widget, and the
        // resulting leave would hide it.
        _tip->setAttribute(Qt::WA_TransparentForMouseEvents);
        _tip->setTextFormat(Qt::PlainText);
    }
    // Font and colour are read on every call, so a tip shown again uses the current style.
    const TextStyle style = MyTextStyles::displayHint();
    _tip->setFont(style.font());
    _tip->setStyleSheet(QStringLiteral("QLabel#myTooltipTip { background-color: rgba(97, 97, 97, 230); color: %1;"
                                       " border-radius: 4px; padding: 3px; }")
                            .arg(style.color.name(QColor::HexArgb)));
    _tip->setText(_message);
    const int limit = static_cast<int>(SizeExtension::scaled(350));
    _tip->setMaximumSize(limit, limit);
    // As wide as its longest line needs, up to the limit, and wrapped only there: a wrapping label's own size
    // hint would wrap a long line without breaks at about half that width.
    _tip->setWordWrap(false);
    const int natural = _tip->sizeHint().width();
    _tip->setWordWrap(true);
    QSize s(std::min(natural, limit), 0);
    // The height depends on the final width: text 500 wide under a limit of 350 is laid out at 350
    // and grows in lines, then is cut to the limit.
    s.setHeight(_tip->heightForWidth(s.width()));
    s = s.boundedTo(QSize(limit, limit));
    _tip->resize(s);
    const QPointF target = mapTo(win, QPointF(rect().center()) + QPointF(0.5, 0.5));
    const QPointF pos = tipPosition(QSizeF(win->size()), QSizeF(s), target);
    _tip->move(pos.toPoint());
    _tip->show();
    _tip->raise();
}

void MyTooltip::hideTip() {
    // A pointer that leaves before the wait is over must not get a tip afterwards.
    _timer.cancel();
    if (_tip) _tip->hide();
}

void MyTooltip::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    _timer.cancel();
    if (_wait.count() <= 0) {
        showTip();
        return;
    }
    _timer = scheduler().singleShot(_wait, this, [this] { showTip(); });
}

void MyTooltip::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    hideTip();
}

namespace {
// A glyph of `design` size at the current scale, sized again on every rescale.
IconGlyph* scaledGlyph(char16_t codepoint, double design, QColor colour) {
    auto* g = new IconGlyph(codepoint, SizeExtension::wMax(design), colour);
    SizeExtension::onRescale(g, [g, design] { g->setIconSize(SizeExtension::wMax(design)); });
    return g;
}
}  // namespace

// The glyph is built before the base class exists, so it starts without a parent and the base
// constructor's layout adopts it.
MyTooltipInfoIcon::MyTooltipInfoIcon(QString message, QWidget* parent)
    : MyTooltip(std::move(message), scaledGlyph(MaterialIcons::infoOutline, 20, QColor::fromRgba(0xFF9E9E9E)),
                Millis(0), parent) {}

// The padding stays at 4 px at every scale; only the glyph is resized.
static QWidget* ledBlinkIcon() {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(scaledGlyph(MaterialIcons::lightMode, 16, QColor(Qt::black)));
    return box;
}

MyTooltipLedBlinkIcon::MyTooltipLedBlinkIcon(QString message, QWidget* parent)
    : MyTooltip(std::move(message), ledBlinkIcon(), Millis(0), parent) {}
