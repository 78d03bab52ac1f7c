/*
 * Lays out one guidance page: an app bar, an optional progress widget and a scrolling body, with
 * the button on a band that floats over the bottom. setFields() is the centre of it: it retires
 * the previous parts, inserts the new ones, attaches the scroll controller in use and makes the
 * band. Taps go through pressed(), which runs the page's action or shows a message. The band is
 * outside the layouts, so placeBand() has to position it after each change of size or fields.
 */
#include "view/guidance/guidance_base_screen.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "state/theme/look.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_app_bar.h"
#include "view/common/scroll_area_look.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view/util/frame_ticker.h"

// ---- ScrollController

double ScrollController::offset() const { return _bar ? _bar->value() : 0; }

// Gives 0 while no bar is attached, as offset() does, so callers need no check of their own.
double ScrollController::maxScrollExtent() const { return _bar ? _bar->maximum() : 0; }

void ScrollController::jumpTo(double offset) {
    // A running animation would otherwise pull the bar back to its own path at the next tick.
    _animation.cancel();
    if (_bar) _bar->setValue(int(std::lround(offset)));
}

void ScrollController::animateTo(double target, Millis duration) {
    _animation.cancel();
    if (!_bar) return;
    const double from = offset();
    const Millis start = scheduler().now();
    // Worked out anew at each use because the range can change while the animation runs, for
    // instance when the body is replaced.
    auto end = [this, target] { return std::clamp(target, double(_bar->minimum()), double(_bar->maximum())); };
    if (duration.count() <= 0 || from == end()) {
        _bar->setValue(int(std::lround(end())));
        return;
    }
    _animation = scheduler().periodic(Millis(16), this, [this, from, start, duration, end] {
        if (!_bar) return _animation.cancel();
        // Off screen there is nothing to show on the way: it ends at once.
        const double t = FrameTicker::onScreen(_bar)
                             ? std::min(1.0, double((scheduler().now() - start).count()) / double(duration.count()))
                             : 1.0;
        _bar->setValue(int(std::lround(from + (end() - from) * t)));
        if (t >= 1.0) _animation.cancel();
    });
}

void ScrollController::attach(QScrollBar* bar) {
    // setFields() attaches the same bar on every rebuild; without this return each one would add a
    // connection and scrolled() would fire several times per move. A null bar detaches.
    if (_bar == bar) return;
    if (_bar) disconnect(_bar, nullptr, this, nullptr);
    _bar = bar;
    if (_bar) connect(_bar, &QScrollBar::valueChanged, this, [this] { Q_EMIT scrolled(); });
}

// ---- TwoLineTitle

namespace {
constexpr double kMinTitleSize = 8;
}

TwoLineTitle::TwoLineTitle(QString text, QWidget* parent) : QWidget(parent), _text(std::move(text)) {
    setObjectName(QStringLiteral("guidanceTitle"));
    // Lets taps on the title reach the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The delegated constructor calls text first, and only then is it moved into the member; it is
// kept to fetch the title again in another language.
TwoLineTitle::TwoLineTitle(LocalizedText text, QWidget* parent) : TwoLineTitle(text(AppLocalizations::of()), parent) {
    _localized = std::move(text);
}

void TwoLineTitle::changeEvent(QEvent* event) {
    // A title given as a plain string has no source to ask again and stays as it is.
    if (event->type() == QEvent::LanguageChange && _localized) {
        _text = _localized(AppLocalizations::of());
        update();
    }
    QWidget::changeEvent(event);
}

double TwoLineTitle::fittedSize() const {
    const TextStyle style = MyTextStyles::displayScreenTitle();
    // Tries sizes in half steps and takes the first that fits two lines. From 12 it would try 12,
    // 11.5 and so on to 8.5, then settle for 8 whether that fits or not. The width is checked too,
    // since a single long word does not wrap. The extra 0.5 absorbs rounding: with a line spacing
    // of 20 the height limit is 40.5.
    for (double size = style.fontSize; size > kMinTitleSize; size -= 0.5) {
        const QFontMetricsF fm(style.withSize(size).font());
        const QRectF r = fm.boundingRect(QRectF(0, 0, width(), 1e6), Qt::TextWordWrap | Qt::AlignHCenter, _text);
        if (r.height() <= 2 * fm.lineSpacing() + 0.5 && r.width() <= width() + 0.5) return size;
    }
    return kMinTitleSize;
}

QList<PaintedTextRun> TwoLineTitle::paintedTexts() const {
    const TextStyle style = MyTextStyles::displayScreenTitle().withSize(fittedSize());
    return {{_text, style.font(), rect(), Qt::AlignCenter | Qt::TextWordWrap, false, style.color}};
}

void TwoLineTitle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (const PaintedTextRun& run : paintedTexts()) run.draw(p);
}

// ---- GuidanceButton

GuidanceButton::GuidanceButton(QWidget* parent) : ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()), parent) {
    setObjectName(QStringLiteral("guidanceButton"));
}

// Changes only the appearance. The widget stays enabled for Qt, because pressed() needs the click
// to explain why the button does not act yet.
void GuidanceButton::setLooksEnabled(bool enabled, bool primary) {
    _looksEnabled = enabled;
    if (!enabled) {
        // The positive style's disabled colours, while the toolkit still delivers the tap.
        ButtonStyle s = MyElevatedButtonStyles::positive(look().myColorPrimary());
        s.background = s.disabledBackground.value_or(s.background);
        s.foreground = s.disabledForeground;
        s.enableFeedback = false;
        setButtonStyle(s);
        TextStyle t = MyTextStyles::firmwareUpdatePositive();
        // The label takes its colour from the text style, so the disabled colour has to be set
        // there as well.
        if (s.disabledForeground) t = t.withColor(*s.disabledForeground);
        setTextStyle(t);
        setCursor(Qt::ArrowCursor);
        return;
    }
    setCursor(Qt::PointingHandCursor);
    if (primary) {
        setButtonStyle(MyElevatedButtonStyles::positive(look().myColorPrimary()));
        setTextStyle(MyTextStyles::firmwareUpdatePositive());
    } else {
        setButtonStyle(MyElevatedButtonStyles::positiveSub(look().myColorPrimary()));
        setTextStyle(MyTextStyles::displaySettingAddDevice());
    }
}

// ---- GuidanceBaseScreen

namespace {
// Band over the bottom of the body: half-transparent page colour at the top to opaque at the bottom.
class GuidanceBand : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The gradient lets body text fade out as it scrolls under the button instead of ending at a
    // hard edge.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        QColor top = QColor::fromRgba(GuidanceBaseScreen::background);
        top.setAlphaF(0.5);
        g.setColorAt(0, top);
        g.setColorAt(1, QColor::fromRgba(GuidanceBaseScreen::background));
        p.fillRect(rect(), g);
    }
};

// Shared by the body column and placeBand(), so the button never reaches further out than the
// text.
constexpr int kSidePadding = 20;
}  // namespace

double guidanceBodyMaxWidth() { return SizeExtension::scaled(414); }
double GuidanceBaseScreen::buttonHeight() { return SizeExtension::wMax(52); }
double GuidanceBaseScreen::spaceAboveButton() { return SizeExtension::wMax(38); }
double GuidanceBaseScreen::spaceBelowButton() { return SizeExtension::wMax(50); }

GuidanceBaseScreen::GuidanceBaseScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GuidanceBaseScreen"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("guidanceScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the content as wide as the viewport, so text wraps; with the horizontal bar off, wider
    // content could not be reached.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setStyleSheet(ScrollAreaLook::styleSheet() + QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,90); border-radius: 4px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("guidanceScrollContent"));
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* columnHost = new QWidget(content);
    columnHost->setObjectName(QStringLiteral("guidanceBodyColumn"));
    _bodyColumn = new QVBoxLayout(columnHost);
    _bodyColumn->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    _bodyColumn->setSpacing(0);
    // Empty space after the body, which lets its last lines scroll clear of the band.
    _bottomSpace = new QWidget(columnHost);
    _bottomSpace->setObjectName(QStringLiteral("guidanceBottomSpace"));
    _bodyColumn->addWidget(_bottomSpace);
    _bodyColumn->addStretch(1);
    row->addStretch(1);
    row->addWidget(columnHost, 100);
    row->addStretch(1);
    _scroll->setWidget(content);
    _column->addWidget(_scroll, 1);

    _ownScroll = new ScrollController(this);
    _snackbars = new MessageBarHostWidget(this);
}

ScrollController* GuidanceBaseScreen::scrollController() const {
    return _fields.scrollController ? _fields.scrollController : _ownScroll;
}

void GuidanceBaseScreen::setFields(GuidanceBaseScreenFields fields) {
    // The old parts go once the current event is over (a build may start from a tap inside them).
    auto retire = [](QWidget* w) {
        if (!w) return;
        // Hidden and unparented at once, the old widget leaves the layout before the new one
        // enters, while its deletion waits for the event loop.
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    };
    // A body or progress widget that is passed in again is kept, not retired.
    if (_fields.body != fields.body) retire(_fields.body);
    if (_fields.progress != fields.progress) retire(_fields.progress);
    retire(_appBar);
    retire(_band);
    // The old button is a child of the band and goes with it, so both pointers are cleared before
    // anything can place them.
    _band = nullptr;
    _button = nullptr;
    _fields = std::move(fields);

    auto* title = new TwoLineTitle(_fields.title);
    _appBar = new MyAppBar(title, _fields.onBack, _fields.showBack, this);
    _column->insertWidget(0, _appBar);
    if (_fields.progress) {
        _fields.progress->setParent(this);
        _column->insertWidget(1, _fields.progress);
        // setParent() hides a widget, so it has to be shown again explicitly.
        _fields.progress->show();
    }

    if (_fields.body) {
        _fields.body->setParent(_bodyColumn->parentWidget());
        _bodyColumn->insertWidget(0, _fields.body);
        _fields.body->show();
    }
    // Where wMax returns its argument unchanged this is 52 + 38 + 50 = 140, the same height
    // placeBand() gives the band.
    const double reserve = buttonHeight() + spaceAboveButton() + spaceBelowButton();
    _bottomSpace->setFixedHeight(int(std::ceil(reserve)));
    _bodyColumn->parentWidget()->setMaximumWidth(int(std::lround(guidanceBodyMaxWidth())));
    scrollController()->attach(_scroll->verticalScrollBar());
    // When the page brings its own controller, the built-in one lets go of the bar so that it no
    // longer follows it.
    if (_fields.scrollController) _ownScroll->attach(nullptr);

    if (_fields.buttonText) {
        _band = new GuidanceBand(this);
        _band->setObjectName(QStringLiteral("guidanceBand"));
        _button = new GuidanceButton(_band);
        _button->setText(*_fields.buttonText);
        _button->setLooksEnabled(bool(_fields.onPressed), _fields.primary);
        connect(_button, &QPushButton::clicked, this, [this] { pressed(); });
        _band->show();
        // New fields alone cause no resize event, so the band is placed here.
        placeBand();
    } else {
        _button = nullptr;
    }
    _snackbars->raise();
    update();
}

void GuidanceBaseScreen::pressed() {
    if (!_fields.onPressed) {
        _showSnackbar(_fields.disabledButtonMessage);
        return;
    }
    // Runs a copy, because the action may lead to setFields(), which would replace the stored
    // function while it is still executing.
    auto action = _fields.onPressed;
    Scheduler::runGuarded(action, "guidance button");
}

void GuidanceBaseScreen::_showSnackbar(const std::optional<QString>& text) {
    if (!text) return;
    // Removes the message on show first, so repeated taps show the hint afresh.
    _snackbars->hideCurrentMessageBar();
    MessageBar bar;
    bar.text = *text;
    bar.durationS = 5;
    _snackbars->showMessageBar(bar);
}

void GuidanceBaseScreen::placeBand() {
    if (!_band) return;
    const double b = buttonHeight(), t = spaceAboveButton(), g = spaceBelowButton();
    const int h = int(std::ceil(b + t + g));
    // For a window 800 wide and unscaled sizes, w is 414 and the band starts at 193. The inner
    // width is 414 - 40 = 374, so the button is 374 wide and not 382, 20 from the band's edge and
    // 38 below its top. The maximum with 0 covers windows narrower than the padding.
    const int w = std::min(width(), int(std::lround(guidanceBodyMaxWidth())));
    _band->setGeometry((width() - w) / 2, height() - h, w, h);
    const int inner = std::max(0, w - 2 * kSidePadding);
    const int bw = std::min(inner, int(std::lround(SizeExtension::wMax(382))));
    if (_button) _button->setGeometry((w - bw) / 2, int(std::lround(t)), bw, int(std::lround(b)));
    _band->raise();
    _snackbars->raise();
}

void GuidanceBaseScreen::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeBand();
}

void GuidanceBaseScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The scroll area is transparent, so this fill is what shows behind the body.
    p.fillRect(rect(), QColor::fromRgba(background));
}
