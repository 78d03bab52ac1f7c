/*
 * Paints a header of fixed height and lays its title and back arrow over each other by hand,
 * without a layout. layoutLayers() computes both places again on every resize and rescale. The
 * second widget here draws a text whose font size is worked out from the current width each time
 * it paints or is asked for its height, so no fitted size is stored that could go stale. Its text
 * can come from a function that is read again on a language change.
 */
#include "view/common/my_app_bar.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QToolButton>

#include "l10n/app_localizations.h"
#include "view/common/icon_glyph.h"
#include "view/navigation/keyboard_focus.h"
#include "view/navigation/navigator.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

static constexpr QRgb kAppBarBackground = 0xFF191919;
static constexpr QRgb kAppBarForeground = 0xE6FFFFFF;

MyAppBar::MyAppBar(QWidget* title, std::function<void()> onBack, bool showBack, QWidget* parent)
    : QWidget(parent), _title(title), _onBack(std::move(onBack)) {
    setFixedHeight(preferredHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (showBack) {
        _back = new QToolButton(this);
        _back->setObjectName(QStringLiteral("myAppBarBack"));
        _back->setAutoRaise(true);
        _back->setCursor(Qt::PointingHandCursor);
        _back->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        auto* icon = new IconGlyph(MaterialIcons::arrowBackIos, SizeExtension::wMax(24),
                                   QColor::fromRgba(kAppBarForeground), _back);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(_back, &QToolButton::clicked, this, [this] { goBack(); });
        KeyboardFocus::setAnswersEscape(_back);
        _back->setAccessibleName(AppLocalizations::of().a11yBack());
    }
    if (_title) _title->setParent(this);
    // Giving the title its parent put it above the arrow; raising the arrow keeps it clickable
    // where its slot overlaps the title.
    if (_back) _back->raise();
    // The title's margins and the back icon follow every rescale (a resize reaches the bar before the scale).
    SizeExtension::onRescale(this, [this] { layoutLayers(); });
}

MyAppBar::MyAppBar(const QString& title, std::function<void()> onBack, bool showBack, QWidget* parent)
    : MyAppBar(new ShrinkToFitLabel(title), std::move(onBack), showBack, parent) {}

MyAppBar::MyAppBar(LocalizedText title, std::function<void()> onBack, bool showBack, QWidget* parent)
    : MyAppBar(new ShrinkToFitLabel(QString()), std::move(onBack), showBack, parent) {
    // The cast holds because the constructor delegated to was given a ShrinkToFitLabel.
    static_cast<ShrinkToFitLabel*>(_title)->setLocalizedText(std::move(title));
}

void MyAppBar::goBack() {
    if (_onBack) {
        // The callback may close the page and destroy this bar, and _onBack with it, so a copy is
        // run.
        auto cb = _onBack;
        Scheduler::runGuarded(cb, "app bar back");
        return;
    }
    if (Navigator* nav = Navigator::of(this)) nav->pop();
}

void MyAppBar::layoutLayers() {
    // With a padding of 36 a bar 400 wide leaves the title 328; a bar narrower than both paddings
    // gives it 0, not a negative width.
    const int pad = static_cast<int>(std::lround(SizeExtension::wMax(36)));
    if (_title) _title->setGeometry(pad, 0, std::max(0, width() - 2 * pad), preferredHeight);
    if (_back) {
        // The toolkit's leading slot: as wide as the bar is high.
        _back->setGeometry(0, 0, preferredHeight, preferredHeight);
        if (auto* icon = _back->findChild<IconGlyph*>()) {
            icon->setIconSize(SizeExtension::wMax(24));
            // Centres the icon in the slot: 24 wide in 56 puts it at 16.
            icon->move((preferredHeight - icon->width()) / 2, (preferredHeight - icon->height()) / 2);
        }
    }
}

void MyAppBar::resizeEvent(QResizeEvent*) { layoutLayers(); }

void MyAppBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kAppBarBackground));
}

ShrinkToFitLabel::ShrinkToFitLabel(QString text, QWidget* parent)
    : ShrinkToFitLabel(std::move(text), MyTextStyles::titleMedium(), 1, parent) {}

ShrinkToFitLabel::ShrinkToFitLabel(QString text, const TextStyle& style, int maxLines, QWidget* parent)
    : QWidget(parent), _text(std::move(text)), _style(style), _maxLines(std::max(1, maxLines)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The style's size was scaled when it was made (wMax is the design size times the scale's factor): the
    // label keeps the design size and takes the size of every new scale.
    const double factor = SizeExtension::wMax(1);
    // A style of 30 made at factor 1.5 has design size 20, and becomes 40 at factor 2. Scaling the
    // design size each time keeps rounding and earlier factors from piling up.
    _designFontSize = factor > 0 ? _style.fontSize / factor : _style.fontSize;
    connect(&sizeScaling(), &SizeScaling::changed, this, [this] {
        _style.fontSize = SizeExtension::wMax(_designFontSize);
        updateGeometry();
        update();
    });
    // Several lines make the height depend on the width, so the layout has to be told to ask
    // heightForWidth().
    if (_maxLines > 1) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        _alignment = Qt::AlignLeft | Qt::AlignTop;
    }
}

void ShrinkToFitLabel::setText(const QString& text) {
    if (text == _text) return;
    _text = text;
    updateGeometry();
    update();
}

void ShrinkToFitLabel::setLocalizedText(LocalizedText text) {
    // The function is kept, so a text given to setText() later lasts only until the next language
    // change.
    _localized = std::move(text);
    if (_localized) setText(_localized(AppLocalizations::of()));
}

void ShrinkToFitLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && _localized) setText(_localized(AppLocalizations::of()));
    QWidget::changeEvent(event);
}

QSizeF ShrinkToFitLabel::measure(double fontSize, double width) const {
    const QFontMetricsF fm(_style.withSize(fontSize).font());
    if (_maxLines == 1) return fm.size(Qt::TextSingleLine, _text);
    // The height is practically unlimited, so the full wrapped height is measured and the caller
    // can compare it with the lines allowed.
    return fm.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::TextWordWrap, _text).size();
}

// Tries sizes downwards in steps of 1 while the next one is at least 8: from 20 it can reach 8,
// from 20.5 it stops at 8.5. The last size is returned even if the text still does not fit, and a
// style that starts below 9 is not shrunk.
double ShrinkToFitLabel::fittedSizeFor(double width) const {
    double size = _style.fontSize;
    auto fits = [&](double s) {
        const QSizeF m = measure(s, width);
        // Matters for wrapped text too: a single word longer than the line makes the box wider
        // than asked.
        if (m.width() > width + 0.01) return false;
        if (_maxLines == 1) return true;
        const double line = QFontMetricsF(_style.withSize(s).font()).lineSpacing();
        return m.height() <= line * _maxLines + 0.5;
    };
    while (size - 1 >= minimumFontSize && !fits(size)) size -= 1;
    return size;
}

QSize ShrinkToFitLabel::sizeHint() const {
    // Hints at the unshrunk size, so that a layout with enough room lets the text keep its full
    // size.
    if (_maxLines == 1) return measure(_style.fontSize, 0).toSize();
    const int w = std::max(width(), 100);
    return {w, heightForWidth(w)};
}

int ShrinkToFitLabel::heightForWidth(int width) const {
    return int(std::ceil(measure(fittedSizeFor(width), width).height()));
}

void ShrinkToFitLabel::paintEvent(QPaintEvent*) {
    const TextStyle style = _style.withSize(fittedSize());
    QPainter p(this);
    p.setFont(style.font());
    p.setPen(style.color);
    if (_maxLines == 1) p.drawText(rect(), int(_alignment) | Qt::TextSingleLine, _text);
    else p.drawText(rect(), int(_alignment) | Qt::TextWordWrap, _text);
}
