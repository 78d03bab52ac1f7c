#include "view/phone/phone_control_status_row.h"

#include <algorithm>
#include <cmath>

#include <QLayout>
#include <QPainter>

#include "view/common/my_tooltip.h"
#include "view/common/qor_widget.h"
#include "view/shared/audio_channel_badge.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

namespace {
int px(double v) { return int(std::lround(v)); }
constexpr int badgeLeft = 16;
constexpr int batteryRight = 18;
}  // namespace

TurnedImage::TurnedImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TurnedImage"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void TurnedImage::setImage(const QImage& image) {
    _image = image;
    update();
}

void TurnedImage::paintEvent(QPaintEvent*) {
    if (_image.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // After the turn the picture's width runs upwards: fit its turned size (height x width) into the box.
    const QSizeF turned(_image.height(), _image.width());
    const QSizeF fitted = turned.scaled(QSizeF(size()), Qt::KeepAspectRatio);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(-90.0);
    // In the turned frame the picture is drawn upright: its own width along the box's height.
    const QRectF target(-fitted.height() / 2.0, -fitted.width() / 2.0, fitted.height(), fitted.width());
    p.drawImage(target, _image);
}

double PhoneControlStatusRow::rowHeight() { return std::max(SizeExtension::wMax(32), SizeExtension::wMax(35)); }

PhoneControlStatusRow::PhoneControlStatusRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("phoneStatusRow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _badge = new AudioChannelBadge(0, Qt::AlignCenter);
    _badgeTip = new MyTooltip(QString(), _badge, Millis(1000), this);
    _badgeTip->setObjectName(QStringLiteral("audioChannelTooltip"));
    _battery = new TurnedImage(this);
    _battery->setObjectName(QStringLiteral("battery"));
    _badgeTip->hide();
    _battery->hide();
    // The row, the battery and the badge follow every rescale at once (the badge was left taller than the
    // row it was built in, its top and bottom border cut).
    SizeExtension::onRescale(this, [this] {
        setFixedHeight(px(rowHeight()));
        // The battery picture, 24 by 43 upright, fills a box wMax(35) high (as wide as the picture then is) and
        // is turned a quarter about the box's centre: it lies wMax(35) wide and 24/43 of that high.
        const double h = SizeExtension::wMax(35);
        _battery->setFixedSize(px(h), px(h * 24.0 / 43.0));
        MyTextStyles::displayMedium().applyTo(_badge->label());
        place();
    });
}

QWidget* PhoneControlStatusRow::badge() const { return _badge; }
QLabel* PhoneControlStatusRow::badgeLabel() const { return _badge->label(); }

void PhoneControlStatusRow::bind(const CorvaneModel& record, bool ready) {
    _badge->bind(record, _badgeTip);
    _badgeTip->setVisible(ready && record.currentAudioChannel != AudioChannel::unknown);
    if (!_badgeTip->isVisible()) _badgeTip->hideTip();
    const AssetGenImage asset = QorWidget::batteryIconAsset(record.batteryLevel);
    if (_battery->image().isNull() || !(asset == QorWidget::batteryIconAsset(_batteryAssetLevel))) {
        _battery->setImage(asset.load());
        _batteryAssetLevel = record.batteryLevel;
    }
    _battery->setVisible(ready);
    place();
}

void PhoneControlStatusRow::resizeEvent(QResizeEvent*) { place(); }

void PhoneControlStatusRow::place() {
    const int h = height();
    const int bh = px(SizeExtension::wMax(32));
    // Straight to its place from its size hint: resized there and back at every bind, it was laid out and
    // repainted for every record.
    // A new word reaches the badge's box only when its layout runs: run it now, so the hint is the word's.
    if (_badge->layout()) _badge->layout()->activate();
    const int bw = std::max(_badgeTip->sizeHint().width(), bh);
    _badgeTip->setGeometry(badgeLeft, (h - bh) / 2, bw, bh);
    // The upright box stands 18 from the right edge; the lying picture is centred on it.
    const double box = SizeExtension::wMax(35) * 24.0 / 43.0;
    const double centre = width() - batteryRight - box / 2.0;
    _battery->move(px(centre - _battery->width() / 2.0), (h - _battery->height()) / 2);
}
