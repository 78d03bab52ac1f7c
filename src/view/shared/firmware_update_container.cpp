/*
 * Lays out the firmware update page by hand: a centred card with a content area above a bar of two
 * controls, plus the bar's buttons and the download page address. cardWidthFor, upperHeightFor and
 * heightFor work out the sizes, and both the size hints and place() draw on them, so what the
 * parent is asked for matches what is placed. place() runs from the constructor, on a resize and
 * when the content's layout asks for it; if the height needed has changed, it tells the parent
 * layout.
 */
#include "view/shared/firmware_update_container.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "model/product_identity.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/network_settings.h"
#include "state/theme/look.h"
#include "view/theme/elevated_button.h"
#include "view/util/size_extension.h"
#include "view_model/firmware_update_service.h"

namespace {
// These lengths are used as they are, while the card's width, the bar and the controls go through
// SizeExtension::wMax.
constexpr double kTop = 50;
constexpr double kSide = 16;
constexpr double kPadding = 16;
constexpr double kCardRadius = 5;

int px(double v) { return int(std::lround(v)); }

// The card: the upper area in the card colour, the lower bar in the bar colour, rounded corners.
class FirmwareCard : public QWidget {
public:
    explicit FirmwareCard(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("FirmwareUpdateCard")); }
    // Set by place(); the paint below needs it to know where the bar's colour begins.
    int barHeight = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        // The clip rounds the corners of both fills, so neither needs a rounded shape of its own.
        clip.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
        p.setClipPath(clip);
        p.fillRect(rect(), look().myColorCardBackground());
        p.fillRect(QRect(0, height() - barHeight, width(), barHeight), look().myColorCardBottomHalfBackground());
    }
};
}  // namespace

FirmwareUpdateContainer::FirmwareUpdateContainer(QWidget* content, QWidget* left, QWidget* right, double height,
                                                 QWidget* parent)
    : QWidget(parent), _height(height) {
    setObjectName(QStringLiteral("FirmwareUpdateContainer"));
    _card = new FirmwareCard(this);
    _upper = new QWidget(_card);
    _upper->setObjectName(QStringLiteral("FirmwareUpdateContent"));
    auto* upperLayout = new QVBoxLayout(_upper);
    upperLayout->setContentsMargins(px(kPadding), px(kPadding), px(kPadding), 0);
    upperLayout->setSpacing(0);
    _content = content ? content : new QWidget;
    upperLayout->addWidget(_content);
    // The content area is placed by hand: when what it holds needs another height at its width (a text
    // styled again after a rescale, a language change), the frame is placed again.
    _upper->installEventFilter(this);
    _bar = new QWidget(_card);
    _bar->setObjectName(QStringLiteral("FirmwareUpdateBottomBar"));
    _left = left ? left : new QWidget;
    _right = right ? right : new QWidget;
    // setParent hides a widget, even one that was visible before, so both controls have to be
    // shown again.
    _left->setParent(_bar);
    _right->setParent(_bar);
    _left->show();
    _right->show();
    // Comes last because it positions the card, the content area, the bar and both controls, which
    // must all exist by then.
    place();
}

QSize FirmwareUpdateContainer::sizeHint() const {
    // As high as the frame is at the width it has (the design height unless the content needs more there).
    const int w = px(SizeExtension::wMax(540) + 2 * kSide);
    return {w, heightFor(width() > 0 ? width() : w)};
}

// Has to add up the same parts that place() sets out. Where wMax leaves sizes unchanged and the
// content fits, the default is 50 + 220 + 80 + 16 = 366.
int FirmwareUpdateContainer::heightFor(int width) const {
    const int cardHeight = upperHeightFor(cardWidthFor(width)) + px(SizeExtension::wMax(80));
    return px(kTop) + cardHeight + px(kSide);
}

// With wMax leaving 540 unchanged, a desktop width of 600 has 568 available and gives a card of
// 540, while 500 gives 468. In the phone layout 600 gives the full 568. Below 32 the width is held
// at 0.
double FirmwareUpdateContainer::cardWidthFor(int width) const {
    const double available = std::max(0.0, width - 2 * kSide);
    return look().isPhoneScreen() ? available : std::min(available, SizeExtension::wMax(540));
}

int FirmwareUpdateContainer::upperHeightFor(double cardWidth) const {
    const int design = px(SizeExtension::wMax(_height));
    QLayout* l = _upper->layout();
    if (!l || !l->hasHeightForWidth()) return design;
    // totalHeightForWidth includes the layout's margins, so the full card width is passed in, not
    // the width inside the padding.
    return std::max(design, l->totalHeightForWidth(px(cardWidth)));
}

// A minimum width of 0 lets a phone window get narrower than the design, which may wrap the
// content; the height needed then is still demanded.
QSize FirmwareUpdateContainer::minimumSizeHint() const {
    const QSize hint = sizeHint();
    return {look().isPhoneScreen() ? 0 : hint.width(), hint.height()};
}

void FirmwareUpdateContainer::resizeEvent(QResizeEvent*) { place(); }

bool FirmwareUpdateContainer::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed and passed on, so the content's own layout still handles it.
    if (watched == _upper && event->type() == QEvent::LayoutRequest) place();
    return QWidget::eventFilter(watched, event);
}

void FirmwareUpdateContainer::place() {
    const double cardWidth = cardWidthFor(width());
    const int upperHeight = upperHeightFor(cardWidth);
    const int barHeight = px(SizeExtension::wMax(80));
    const int x = px((width() - cardWidth) / 2);
    _card->setGeometry(x, px(kTop), px(cardWidth), upperHeight + barHeight);
    // The header knows the card only as a QWidget, because its class is local to this file; the
    // constructor creates no other kind.
    static_cast<FirmwareCard*>(_card)->barHeight = barHeight;
    _upper->setGeometry(0, 0, px(cardWidth), upperHeight);
    _bar->setGeometry(0, upperHeight, px(cardWidth), barHeight);
    // Taller or shorter than the last time at this width: the page lays the frame out again.
    if (const int h = heightFor(width()); h != _placedHeight) {
        _placedHeight = h;
        updateGeometry();
    }
    const double inset = SizeExtension::wMax(look().isPhoneScreen() ? 16 : 24);
    const double gap = SizeExtension::wMax(16);
    // On an unscaled desktop card of 540: (540 - 2 * 24 - 16) / 2 = 238, so the left control spans
    // 24 to 262 and the right one 278 to 516, leaving 24 at the edge. A card too narrow for the
    // insets gives 0, not a negative width.
    const double half = std::max(0.0, (cardWidth - 2 * inset - gap) / 2);
    const int controlHeight = px(SizeExtension::wMax(32));
    const int y = (barHeight - controlHeight) / 2;
    _left->setGeometry(px(inset), y, px(half), controlHeight);
    _right->setGeometry(px(inset + half + gap), y, px(half), controlHeight);
}

void FirmwareUpdateContainer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), look().myColorMainBackgroundBase());
}

QWidget* firmwareUpdateContainer(QWidget* content, QWidget* left, QWidget* right, double height) {
    return new FirmwareUpdateContainer(content, left, right, height);
}

ElevatedButton* firmwareCancelButton(const QString& text, QWidget* parent) {
    auto* b = new ElevatedButton(MyElevatedButtonStyles::negative(), parent);
    b->setObjectName(QStringLiteral("cancelButton"));
    b->setText(text);
    // The style is fetched again inside the callback, so a rescale picks up the text style of the
    // new scale.
    SizeExtension::onRescale(b, [b] { b->setTextStyle(MyTextStyles::displaySettingAddDevice()); });
    return b;
}

ElevatedButton* firmwareForwardButton(const QString& text, QWidget* parent) {
    auto* b = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()), parent);
    b->setObjectName(QStringLiteral("forwardButton"));
    b->setText(text);
    // In the primary colour of the theme in use.
    SizeExtension::onRescale(b, [b] {
        b->setButtonStyle(MyElevatedButtonStyles::positive(look().myColorPrimary()));
        b->setTextStyle(MyTextStyles::firmwareUpdatePositive());
    });
    return b;
}

QString getFirmwareDownloadUrl(const CorvaneListManager& registry, const QString& languageCode, Model model) {
    // Any other language code, not just "en", takes the non-Japanese page.
    const bool ja = languageCode == QStringLiteral("ja");
    if (registry.list().empty()) model = Model::tkvrm40;
    return networkSettings().supportSiteUrl(productIdentity(model).firmwarePage(ja).toString()).toString();
}
