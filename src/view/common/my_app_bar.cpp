#include "view/common/my_app_bar.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QToolButton>

#include "view/app/navigator.h"
#include "view/common/icon_glyph.h"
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
    }
    if (_title) _title->setParent(this);
    if (_back) _back->raise();
    layoutLayers();
}

MyAppBar::MyAppBar(const QString& title, std::function<void()> onBack, bool showBack, QWidget* parent)
    : MyAppBar(new ShrinkToFitLabel(title), std::move(onBack), showBack, parent) {}

void MyAppBar::goBack() {
    if (_onBack) {
        auto cb = _onBack;
        Scheduler::runGuarded(cb, "app bar back");
        return;
    }
    if (Navigator* nav = Navigator::of(this)) nav->pop();
}

void MyAppBar::layoutLayers() {
    const int pad = static_cast<int>(std::lround(SizeExtension::wMax(36)));
    if (_title) _title->setGeometry(pad, 0, std::max(0, width() - 2 * pad), preferredHeight);
    if (_back) {
        // The toolkit's leading slot: as wide as the bar is high.
        _back->setGeometry(0, 0, preferredHeight, preferredHeight);
        if (auto* icon = _back->findChild<IconGlyph*>()) {
            icon->setIconSize(SizeExtension::wMax(24));
            icon->move((preferredHeight - icon->width()) / 2, (preferredHeight - icon->height()) / 2);
        }
    }
}

void MyAppBar::resizeEvent(QResizeEvent*) { layoutLayers(); }

void MyAppBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kAppBarBackground));
}

ShrinkToFitLabel::ShrinkToFitLabel(QString text, QWidget* parent) : QWidget(parent), _text(std::move(text)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void ShrinkToFitLabel::setText(const QString& text) {
    _text = text;
    updateGeometry();
    update();
}

QSize ShrinkToFitLabel::sizeHint() const {
    const TextStyle style = MyTextStyles::titleMedium();
    return QFontMetricsF(style.font()).size(Qt::TextSingleLine, _text).toSize();
}

double ShrinkToFitLabel::fittedSize() const {
    TextStyle style = MyTextStyles::titleMedium();
    const double natural = QFontMetricsF(style.font()).horizontalAdvance(_text);
    if (natural <= width() || natural <= 0) return style.fontSize;
    return std::max(1.0, style.fontSize * width() / natural);
}

void ShrinkToFitLabel::paintEvent(QPaintEvent*) {
    TextStyle style = MyTextStyles::titleMedium();
    style.fontSize = fittedSize();
    QPainter p(this);
    p.setFont(style.font());
    p.setPen(style.color);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, _text);
}
