/*
 * Lays one message at a time over the bottom of a parent widget. A request goes through of() to
 * the host of the topmost route, where present() removes the current bar, builds the new one,
 * places it and starts its timer. Timeout, swipe, explicit hiding and handing over end in
 * hideOwn(), which clears the fields that describe the bar. place() runs again when the parent is
 * resized.
 */
#include "view/common/message_bar_host_widget.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "l10n/app_localizations.h"
#include "view/common/icon_glyph.h"
#include "view/navigation/navigator.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

namespace {
// The toolkit's default bar on a light colour scheme: on-surface at 0.8 over the surface.
constexpr QRgb kBarBackground = 0xFF333333;

class Bar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(kBarBackground));
    }
};
}  // namespace

MessageBarHostWidget::MessageBarHostWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("messageBarHost"));
    setAttribute(Qt::WA_TranslucentBackground);
    // A child gets no event when its parent is resized, so the parent's own events are watched.
    if (parent) parent->installEventFilter(this);
    hide();
}

MessageBarHostWidget::~MessageBarHostWidget() { _timer.cancel(); }

namespace {
// Direct children only, so that a host sitting deeper, on some nested widget, is not taken for w's
// own.
MessageBarHostWidget* directHost(const QWidget* w) {
    return w ? w->findChild<MessageBarHostWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
}  // namespace

// Climbs from w to the nearest navigator and searches its current route from the outside in:
// container, page, then anything inside the page. If that route has a container, the result is not
// null, as a host is made when none is found. A null w gives null.
MessageBarHostWidget* MessageBarHostWidget::of(const QWidget* w) {
    const Navigator* nav = nullptr;
    for (const QObject* o = w; o && !nav; o = o->parent()) nav = qobject_cast<const Navigator*>(o);
    if (nav) {
        if (Route* top = nav->currentRoute(); top && top->container()) {
            QWidget* frame = top->container();
            if (auto* h = directHost(frame)) return h;
            if (auto* h = directHost(top->page())) return h;
            if (top->page())
                if (auto* h = top->page()->findChild<MessageBarHostWidget*>()) return h;
            // Made on the container, where the first lookup above finds it next time.
            return new MessageBarHostWidget(frame);
        }
    }
    for (const QWidget* a = w; a; a = a->parentWidget()) {
        if (auto* h = directHost(a)) return h;
    }
    return nullptr;
}

QString MessageBarHostWidget::languageCode() const { return AppLocalizations::of().localeName(); }

QString MessageBarHostWidget::currentText() const { return _label ? _label->text() : QString(); }

QString MessageBarHostWidget::currentActionLabel() const { return _button ? _actionLabel : QString(); }

void MessageBarHostWidget::showMessageBar(const MessageBar& bar) {
    MessageBarHostWidget* top = of(this);
    if (top && top != this) {
        // Clears a bar left on this host, so that the old message does not stay beneath the new
        // one.
        hideOwn();
        top->present(bar);
        return;
    }
    present(bar);
}

void MessageBarHostWidget::handBarTo(MessageBarHostWidget* to) {
    if (!to || to == this || !_bar) return;
    // Copied before hideOwn(), which resets _message.
    const MessageBar message = _message;
    // A 4 s bar handed over after 1.5 s has 2.5 s left. The floor of 0 matters: a negative rest
    // would mean "until dismissed" to present().
    const Millis left = message.durationS == MessageBar::untilDismissed ? Millis(-1)
                                                                         : std::max(Millis(0), _endsAt - scheduler().now());
    hideOwn();
    to->present(message, left);
}

void MessageBarHostWidget::present(const MessageBar& bar, Millis duration) {
    hideOwn();
    auto* w = new Bar(this);
    w->installEventFilter(this);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(8);
    const TextStyle textStyle = MyTextStyles::displayMediumClip();
    _label = new QLabel(w);
    _label->setTextFormat(Qt::PlainText);  // device names are shown as they are
    _label->setWordWrap(true);
    textStyle.applyTo(_label);
    _label->setText(bar.text);
    // Presses on the text reach the bar itself, so a swipe can start there too.
    _label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_label, 1);
    if (!bar.actionLabel.isEmpty()) {
        _button = new ElevatedButton(MyElevatedButtonStyles::normal(), w);
        _actionLabel = bar.actionLabel;
        if (bar.actionLaunchIcon) {
            // Label and launch icon side by side, padded 12 left and right and 8 above and below.
            const TextStyle hint = MyTextStyles::displayHint();
            auto* face = new QHBoxLayout(_button);
            face->setContentsMargins(12, 8, 12, 8);
            face->setSpacing(4);
            auto* label = new QLabel(_button);
            label->setTextFormat(Qt::PlainText);
            hint.applyTo(label);
            label->setText(bar.actionLabel);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            _icon = new IconGlyph(MaterialIcons::launch, SizeExtension::wMax(20), QColor::fromRgba(0xE6FFFFFF), _button);
            _icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            face->addWidget(label);
            face->addWidget(_icon);
            _button->setFixedSize(face->sizeHint());
        } else {
            _button->setText(bar.actionLabel);
            _button->setTextStyle(textStyle);
            _button->setContentsMargins(12, 8, 12, 8);
            // The padding is added by hand: a text of 70 by 18 gives a button of 94 by 34.
            const QSize text = QFontMetrics(textStyle.font()).size(Qt::TextSingleLine, bar.actionLabel);
            _button->setFixedSize(text.width() + 24, text.height() + 16);
        }
        // The closure keeps its own copy, so the action does not depend on _message, which is
        // cleared when the bar goes.
        auto action = bar.onAction;
        connect(_button, &QPushButton::clicked, this, [action] {
            if (action) Scheduler::runGuarded(action, "message bar action");
        });
        row->addWidget(_button, 0, Qt::AlignVCenter);
    }
    _bar = w;
    ++_shown;
    QWidget::show();
    raise();
    place();
    w->show();
    _message = bar;
    if (duration < Millis(0)) return;  // until dismissed or replaced
    _endsAt = scheduler().now() + duration;
    // The timer closes only the bar it was started for, not one that has replaced it.
    QPointer<QWidget> shown = w;
    _timer = scheduler().singleShot(duration, this, [this, shown] {
        if (shown && shown == _bar) hideOwn();
    });
}

// The topmost route may have changed since the bar appeared, so both this host and the present
// topmost one are cleared.
void MessageBarHostWidget::hideCurrentMessageBar() {
    hideOwn();
    MessageBarHostWidget* top = of(this);
    if (top && top != this) top->hideOwn();
}

void MessageBarHostWidget::hideOwn() {
    _timer.cancel();
    if (_bar) {
        _bar->hide();
        // Deletion waits for the event loop, because this can run inside the bar's own event
        // filter (a swipe) or its button's click.
        _bar->deleteLater();
    }
    _bar = nullptr;
    _label = nullptr;
    _button = nullptr;
    _icon = nullptr;
    _actionLabel.clear();
    _message = MessageBar();
    hide();
}

void MessageBarHostWidget::place() {
    QWidget* p = parentWidget();
    if (!p || !_bar) return;
    const int w = p->width();
    // The wrapped text makes the height depend on the width; the size hint serves when the layout
    // gives no such height.
    const int h = _bar->layout() ? _bar->layout()->heightForWidth(w) : -1;
    const int barHeight = h > 0 ? h : _bar->sizeHint().height();
    // The bar lies at the bottom unless a button of the page stands there (fixed in place, not scrolled): then
    // it lies just above the highest such button, so the button stays in sight and can be pressed.
    std::vector<QRect> fixed;
    for (QAbstractButton* b : p->findChildren<QAbstractButton*>()) {
        // Leaves out the bar's own action button, which is a descendant of this host.
        if (!b->isVisibleTo(p) || isAncestorOf(b)) continue;
        bool scrolled = false;
        for (QWidget* a = b->parentWidget(); a && a != p && !scrolled; a = a->parentWidget())
            scrolled = qobject_cast<QAbstractScrollArea*>(a) != nullptr;
        if (!scrolled) fixed.emplace_back(b->mapTo(p, QPoint(0, 0)), b->size());
    }
    int top = p->height() - barHeight;
    // Passes repeat because moving up can bring the bar onto a button already checked. With a
    // parent 600 high and a bar of 50, top starts at 550; a button at 540 to 579 moves it to 490,
    // one at 480 to 519 then to 430. Each move goes up, so the loop ends.
    for (bool moved = true; moved && top >= 0;) {
        moved = false;
        for (const QRect& r : fixed)
            if (r.bottom() >= top && r.top() < top + barHeight) {
                top = r.top() - barHeight;
                moved = true;
            }
    }
    if (top < 0) top = p->height() - barHeight;  // no room above them: as before
    setGeometry(0, top, w, barHeight);
    _bar->setGeometry(0, 0, w, barHeight);
}

bool MessageBarHostWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    if (watched == _bar) {
        // A swipe down dismisses the bar, as the toolkit's bar does.
        if (event->type() == QEvent::MouseButtonPress) {
            _dragStartY = static_cast<QMouseEvent*>(event)->position().toPoint().y();
        } else if (event->type() == QEvent::MouseMove && _dragStartY >= 0) {
            // Measured from the press: pressed at 10, the bar goes at 31 but not yet at 30.
            if (static_cast<QMouseEvent*>(event)->position().toPoint().y() - _dragStartY > 20) {
                _dragStartY = -1;
                hideOwn();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            _dragStartY = -1;
        }
    }
    return QWidget::eventFilter(watched, event);
}
