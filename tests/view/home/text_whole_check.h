// Every visible text of a window shown whole: each label, button, field and self-painted text (ShrinkToFitLabel,
// PaintedText) holds its text at its font (wrapped where the widget wraps) inside its contents rectangle, each
// open menu is as large as its entries ask and lies inside the window, no widget (a switch, a picture, a
// column) is wider than the place its parent gives it unless that parent scrolls sideways, and each text lies
// inside every widget around it up to the window, so inside its dialog's frame too. A scrolling page may
// hold a text below or above its viewport (scrolled away), never beside it. An ellipsis is a fault unless the
// widget is one whose text is shortened on purpose (see allowedToElide).
#pragma once
#include <cmath>
#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>

#include "view/common/my_app_bar.h"
#include "view/common/painted_text.h"
#include "view/theme/elevated_button.h"

namespace textcheck {

// Half a pixel of rounding in a width; each line may be a pixel lower than the font's height (the label lays
// out in whole pixels, the check in fractions) before the ink of a glyph is cut.
constexpr double kWidthSlack = 0.5;
constexpr double kHeightSlack = 1.0;
constexpr double kWrappedWidthSlack = 1.0;

inline double heightSlack(const QRectF& text, const QFont& font) {
    const double line = QFontMetricsF(font).lineSpacing();
    return kHeightSlack * std::max(1.0, std::round(text.height() / std::max(1.0, line)));
}

inline QString describe(const QWidget* w, const QString& text) {
    QString path;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        if (!p->objectName().isEmpty()) {
            path = p->objectName();
            break;
        }
    }
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QStringLiteral("%1 '%2' in %3 '%4'")
        .arg(QString::fromLatin1(w->metaObject()->className()), shown.left(60), path,
             w->window()->objectName());
}

// Where the text is drawn in w's coordinates, and whether it fits the rectangle it is given.
struct Placed {
    QRectF text;
    QRectF box;
    QString shown;
    bool wraps = false;
    std::optional<QFont> font;  // when it paints in another font than its own
    bool shortensOnPurpose = false;
};

inline QRectF aligned(const QSizeF& need, const QRectF& box, Qt::Alignment a) {
    double x = box.left(), y = box.top();
    if (a & Qt::AlignHCenter) x = box.center().x() - need.width() / 2;
    else if (a & Qt::AlignRight) x = box.right() - need.width();
    if (a & Qt::AlignVCenter || !(a & (Qt::AlignTop | Qt::AlignBottom))) y = box.center().y() - need.height() / 2;
    else if (a & Qt::AlignBottom) y = box.bottom() - need.height();
    return {QPointF(x, y), need};
}

inline std::optional<Placed> placeLabel(const QLabel* l) {
    if (l->text().isEmpty() || !l->pixmap().isNull()) return std::nullopt;
    QRectF box = QRectF(l->contentsRect()).adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetricsF fm(l->font());
    const int flags = Qt::TextExpandTabs | (l->wordWrap() ? Qt::TextWordWrap : 0);
    // A wrapping label breaks at its width; the widest word still shows as wide as it is.
    const QSizeF need =
        fm.boundingRect(QRectF(0, 0, l->wordWrap() ? std::max(1.0, box.width()) : 1e6, 1e6), flags, l->text()).size();
    return Placed{aligned(need, box, l->alignment()), box, l->text(), l->wordWrap(), std::nullopt};
}

inline std::optional<Placed> placeButton(const QAbstractButton* b) {
    if (b->text().isEmpty()) return std::nullopt;
    const QFontMetricsF fm(b->font());
    const QSizeF need(fm.horizontalAdvance(b->text()), fm.height());
    if (auto* e = qobject_cast<const ElevatedButton*>(b)) {
        const QRectF box = QRectF(e->rect().marginsRemoved(e->buttonStyle().padding));
        if (e->wrapsText() && need.width() > box.width()) {
            const QSizeF lines =
                fm.boundingRect(QRectF(0, 0, std::max(1.0, box.width()), 1e6), Qt::TextWordWrap, b->text()).size();
            return Placed{aligned(lines, box, Qt::AlignCenter), box, b->text(), true, std::nullopt};
        }
        return Placed{aligned(need, box, Qt::AlignCenter), box, b->text(), false, std::nullopt};
    }
    // A platform button: its label area after the frame and the style's margins.
    const int m = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
    const QRectF box = QRectF(b->rect()).adjusted(m / 2.0, 0, -m / 2.0, 0);
    return Placed{aligned(need, box, Qt::AlignCenter), box, b->text(), false, std::nullopt};
}

inline std::optional<Placed> placeField(const QLineEdit* e) {
    const QString text = e->text().isEmpty() ? e->placeholderText() : e->displayText();
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    QRectF box = QRectF(e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e)).marginsRemoved(e->textMargins());
    box.adjust(2, 0, -2, 0);  // the field's own margin beside the text
    const QFontMetricsF fm(e->font());
    // A longer text scrolls inside the field, the caret in view: the field is whole when its line is.
    const QSizeF need(std::min(fm.horizontalAdvance(text) + 1, box.width()), fm.height());
    return Placed{aligned(need, box, e->alignment()), box, text, false, std::nullopt};
}

inline std::optional<Placed> placeShrinking(const ShrinkToFitLabel* s) {
    if (s->text().isEmpty()) return std::nullopt;
    const TextStyle style = s->textStyle().withSize(s->fittedSize());
    const QFontMetricsF fm(style.font());
    const QRectF box(s->rect());
    QSizeF need;
    if (s->maxLines() == 1) need = fm.size(Qt::TextSingleLine, s->text());
    else {
        need = fm.boundingRect(QRectF(0, 0, std::max(1.0, box.width()), 1e6), Qt::TextWordWrap, s->text()).size();
        // More lines than it may take is a cut text, however high the widget.
        if (need.height() > fm.lineSpacing() * s->maxLines() + 0.5) need.setHeight(std::max(need.height(), box.height() + 10));
    }
    return Placed{aligned(need, box, Qt::AlignCenter), box, s->text(), s->maxLines() > 1, style.font()};
}

constexpr int kAlignMask = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask;

// A self-painted text: what it says it draws, measured in the font and flags it draws with.
inline Placed placeRun(const PaintedTextRun& run) {
    const QFontMetricsF fm(run.font);
    const bool wraps = run.flags & Qt::TextWordWrap;
    const QSizeF need =
        fm.boundingRect(QRectF(0, 0, wraps ? std::max(1.0, run.box.width()) : 1e6, 1e6), run.flags & ~kAlignMask,
                        run.text)
            .size();
    return Placed{aligned(need, run.box, Qt::Alignment(run.flags & kAlignMask)), run.box, run.text, wraps,
                  run.font, run.shortensOnPurpose};
}

inline std::vector<Placed> place(const QWidget* w) {
    auto one = [](std::optional<Placed> p) { return p ? std::vector<Placed>{*p} : std::vector<Placed>{}; };
    if (auto* painted = dynamic_cast<const PaintedText*>(w)) {
        std::vector<Placed> out;
        for (const PaintedTextRun& run : painted->paintedTexts())
            if (!run.text.isEmpty()) out.push_back(placeRun(run));
        return out;
    }
    if (auto* s = qobject_cast<const ShrinkToFitLabel*>(w)) return one(placeShrinking(s));
    if (auto* l = qobject_cast<const QLabel*>(w)) return one(placeLabel(l));
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return one(placeButton(b));
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return one(placeField(e));
    return {};
}

// Texts that the screens shorten on purpose (widgets marked by their class or object name).
using Allowance = std::function<bool(const QWidget*)>;
inline bool noAllowance(const QWidget*) { return false; }

// The faults of one placed text of w: cut inside its box, shortened where it may not be, or drawn outside a
// widget around it up to the window.
inline void placedFaults(const QWidget* w, const Placed& placed, const Allowance& allowedToElide, QStringList& out) {
    const QRectF& t = placed.text;
    const QRectF& box = placed.box;
    if (placed.shown.contains(QChar(0x2026)) && !placed.shortensOnPurpose && !allowedToElide(w)) {
        out << QStringLiteral("elided: ") + describe(w, placed.shown);
        return;
    }
    const double slackY = heightSlack(t, placed.font.value_or(w->font()));
    // A label breaks its lines in whole pixels: a wrapped line may pass its box by under a pixel of advance.
    const double slackX = placed.wraps ? kWrappedWidthSlack : kWidthSlack;
    if (!QRectF(w->rect()).adjusted(-slackX, -slackY, slackX, slackY).contains(t)) {
        // A painted text's box may reach past its widget.
        out << QStringLiteral("outside its widget (text %1,%2 %3x%4 in %5x%6): ")
                   .arg(t.left())
                   .arg(t.top())
                   .arg(t.width())
                   .arg(t.height())
                   .arg(w->width())
                   .arg(w->height()) +
                   describe(w, placed.shown);
        return;
    }
    if (t.width() > box.width() + slackX || t.height() > box.height() + slackY) {
        out << QStringLiteral("cut (needs %1x%2, has %3x%4): ")
                   .arg(t.width())
                   .arg(t.height())
                   .arg(box.width())
                   .arg(box.height()) +
                   describe(w, placed.shown);
        return;
    }
    // The drawn text, through every widget around it to the window.
    QRectF r = t;
    const QWidget* inner = w;
    for (const QWidget* p = w->parentWidget(); p; inner = p, p = p->parentWidget()) {
        r.translate(inner->pos());
        const QRectF in(p->rect());
        const bool scrolls = p->parentWidget() && qobject_cast<QAbstractScrollArea*>(p->parentWidget()) &&
                             static_cast<QAbstractScrollArea*>(p->parentWidget())->viewport() == p;
        const bool outsideX = r.left() < in.left() - slackX || r.right() > in.right() + slackX;
        const bool outsideY = r.top() < in.top() - slackY || r.bottom() > in.bottom() + slackY;
        if (outsideX || (outsideY && !scrolls)) {
            // The widgets between, with their widths: the one wider than its parent is the cause.
            QStringList chain;
            for (const QWidget* c = w; c != p; c = c->parentWidget())
                chain.prepend(QStringLiteral("%1'%2' %3")
                                  .arg(QString::fromLatin1(c->metaObject()->className()), c->objectName())
                                  .arg(c->width()));
            out << QStringLiteral("outside %1 '%2' (text %3,%4 %5x%6 in %7x%8; %9): ")
                       .arg(QString::fromLatin1(p->metaObject()->className()), p->objectName())
                       .arg(r.left())
                       .arg(r.top())
                       .arg(r.width())
                       .arg(r.height())
                       .arg(in.width())
                       .arg(in.height())
                       .arg(chain.join(QStringLiteral(" > "))) +
                       describe(w, placed.shown);
            return;
        }
        if (scrolls) {
            // Scrolled content: what the viewport shows of it goes on to the window.
            r = r.intersected(in);
            if (r.isEmpty()) return;
        }
        if (p->isWindow()) return;
    }
}

// An open menu: at least as wide as its entries ask (a narrower one cuts them at its edge), no wider than the
// window it opens over and inside it, an entry shortened only where its widget may shorten names, and the menu
// on its screen.
inline void menuFaults(const QMenu* m, const Allowance& allowedToElide, QStringList& out) {
    const QString name = QStringLiteral("%1 '%2'").arg(QString::fromLatin1(m->metaObject()->className()), m->objectName());
    if (m->width() < m->sizeHint().width() || m->height() < m->sizeHint().height())
        out << QStringLiteral("cut (needs %1x%2, has %3x%4): ")
                       .arg(m->sizeHint().width())
                       .arg(m->sizeHint().height())
                       .arg(m->width())
                       .arg(m->height()) +
                   name;
    for (const QAction* a : m->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        QString text = a->text();
        text.replace(QStringLiteral("&&"), QStringLiteral("&"));
        if (text.contains(QChar(0x2026)) && !allowedToElide(m)) out << QStringLiteral("elided: '%1' in ").arg(text) + name;
    }
    // On a screen the size of the window a wider menu is cut at the screen's edge, and one beside the window
    // is cut as well.
    if (const QWidget* over = m->parentWidget() ? m->parentWidget()->window() : nullptr; over) {
        if (m->width() > over->width())
            out << QStringLiteral("wider than the window (%1 in %2): ").arg(m->width()).arg(over->width()) + name;
        const QRect window(over->mapToGlobal(QPoint()), over->size());
        if (!window.contains(m->geometry()))
            out << QStringLiteral("outside the window (menu %1,%2 %3x%4 in %5x%6): ")
                       .arg(m->x() - window.x())
                       .arg(m->y() - window.y())
                       .arg(m->width())
                       .arg(m->height())
                       .arg(window.width())
                       .arg(window.height()) +
                       name;
    }
    const QRect screen = m->screen()->availableGeometry();
    if (!screen.contains(m->geometry()))
        out << QStringLiteral("off the screen (menu %1,%2 %3x%4, screen %5x%6): ")
                   .arg(m->x())
                   .arg(m->y())
                   .arg(m->width())
                   .arg(m->height())
                   .arg(screen.width())
                   .arg(screen.height()) +
                   name;
}

// A control or column wider than the place its parent gives it: its sides are cut, with no way to scroll to
// them. A parent that scrolls sideways (a viewport whose area has a horizontal range and a bar for it) may hold
// it.
inline void sideFaults(const QWidget* w, QStringList& out) {
    const QWidget* p = w->parentWidget();
    if (!p || w->isWindow()) return;
    // Parents that hold a larger child on purpose: the phone pages' strip slides its pages through its view, a
    // wallpaper covers its box with a larger picture.
    for (const char* holder : {"PageView", "WallPaper"})
        if (p->inherits(holder)) return;
    if (auto* area = p->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) : nullptr;
        area && area->viewport() == p && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        area->horizontalScrollBar()->maximum() > 0)
        return;
    const QRect r = w->geometry();
    if (r.left() >= 0 && r.right() <= p->width() - 1) return;
    out << QStringLiteral("wider than its place (%1..%2 in %3): %4'%5' in %6'%7'")
               .arg(r.left())
               .arg(r.right() + 1)
               .arg(p->width())
               .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                    QString::fromLatin1(p->metaObject()->className()), p->objectName());
}

// One line per fault of root's widgets: the text is cut inside its widget, or drawn outside a widget around it
// up to the window; a widget wider than its place; an open menu among them cut or outside the window.
inline QStringList textFaults(QWidget* root, const Allowance& allowedToElide = noAllowance) {
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) continue;
        if (w->visibleRegion().isEmpty()) continue;  // wholly outside what its parents show (a page off to the side)
        if (auto* m = qobject_cast<QMenu*>(w)) menuFaults(m, allowedToElide, out);
        sideFaults(w, out);
        for (const Placed& placed : place(w)) placedFaults(w, placed, allowedToElide, out);
    }
    out.sort();
    return out;
}

}  // namespace textcheck
