/*
 * Draws the phone's row of navigation entries and turns a click on one into a tapped signal
 * carrying its section. The bar's bind() boils the device record, the current section and two
 * flags down to a key, and only when that key or the first label differs does it push the state
 * into the entries, show or hide the last one and share the width again through place(). An entry
 * paints from what its own bind() stored, with box() as the anchor for icon, frame and label. The
 * section's number is also the index into the object names and the item array, so those orders
 * must stay in step.
 */
#include "view/phone/bottom_bar.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "state/theme/look.h"
#include "view/shared/painted_icon.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

namespace {
// Rounds to the nearest pixel instead of cutting off: a scaled 51.6 becomes 52.
int px(double scaled) { return int(std::lround(SizeExtension::wMax(scaled))); }
constexpr QRgb iconWhite = 0xE6FFFFFF;
// These stay plain pixels at every scale; only the box goes through px().
constexpr int topPadding = 6, labelGap = 2, bottomPadding = 6;

// Null means the section has no picture, and icon() then draws a painted cross instead.
const AssetGenImage* imageOf(NavigationSection s) {
    switch (s) {
    case NavigationSection::control: return &Assets::images.a002001NavigationSoundNoSelected;
    case NavigationSection::settings: return &Assets::images.a004002NavigationSettingsNoSelected;
    case NavigationSection::firmwareUpdate: return &Assets::images.a006003NavigationFirmwareupdateNoSelected;
    case NavigationSection::diagnostic: return nullptr;
    }
    return nullptr;
}

// Looks the text up on each call, so a call after a language change returns the new wording; the
// bar's bind() relies on that.
QString labelOf(NavigationSection s) {
    const auto& t = AppLocalizations::of();
    switch (s) {
    case NavigationSection::control: return t.phoneNavSound();
    case NavigationSection::settings: return t.phoneNavSetting();
    case NavigationSection::firmwareUpdate: return t.phoneNavUpdate();
    case NavigationSection::diagnostic: return t.phoneNavDiagnostic();
    }
    return {};
}

// The picture drawn in one colour where it is not transparent.
QPixmap tinted(const QPixmap& source, QColor colour) {
    QPixmap out(source.size());
    // A new pixmap's contents are undefined, so it must be cleared before the source's
    // transparency can count.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawPixmap(0, 0, source);
    // SourceIn multiplies the colour by the alpha already there, so soft edges survive: a
    // half-transparent pixel filled at 90% opacity ends at 45%.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), colour);
    return out;
}
}  // namespace

// ---- entry

PhoneNavigationItem::PhoneNavigationItem(NavigationSection section, QWidget* parent)
    : TapButton(parent), _section(section) {
    static const char* const names[] = {"navControl", "navSettings", "navFirmwareUpdate", "navDiagnostic"};
    setObjectName(QString::fromLatin1(names[int(section)]));
    setCursor(Qt::PointingHandCursor);
    _label = labelOf(section);
    setAccessibleName(_label);
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT tapped(_section); });
}

void PhoneNavigationItem::bind(bool selected, bool duskmire, const QString& label) {
    // A disabled entry has dropped its press (the button does so when it is disabled).
    if (selected == _selected && duskmire == _duskmire && label == _label) return;
    // Reached only when something differs, so binding the same state again schedules no repaint.
    _selected = selected;
    _duskmire = duskmire;
    _label = label;
    setAccessibleName(label);
    update();
}

QColor PhoneNavigationItem::iconColor() const {
    // Black needs both selection and the edition; unselected entries on a Duskmire device stay
    // white.
    return duskmireFace() ? QColor(Qt::black) : QColor::fromRgba(iconWhite);
}

QRect PhoneNavigationItem::box() const {
    const int side = px(44);
    return QRect((width() - side) / 2, topPadding, side, side);
}

QSize PhoneNavigationItem::sizeHint() const {
    const QFontMetrics fm(MyTextStyles::bottomNavigationBarLabelStyle().font());
    // The height matters most here, because the bar fixes its own height from it; place()
    // overrides the width.
    return QSize(px(44) + 8, topPadding + px(44) + labelGap + fm.height() + bottomPadding);
}

QPixmap PhoneNavigationItem::icon() const {
    const qreal dpr = devicePixelRatioF();
    if (const AssetGenImage* image = imageOf(_section)) {
        const QPixmap source = image->pixmap();
        if (source.isNull()) return {};
        // The side is in device pixels: 44 at a ratio of 2 gives 88, and setting the ratio on the
        // result brings it back to 44 in layout units. The ratio is set after tinting because
        // tinted() returns a fresh pixmap.
        const int side = int(std::lround(SizeExtension::wMax(44) * dpr));
        QPixmap scaled = source.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmap out = tinted(scaled, iconColor());
        out.setDevicePixelRatio(dpr);
        return out;
    }
    // The cross is asked for in its final colour, so it needs no tinting, and at 30 it is smaller
    // than the pictures' 44.
    return PaintedIcon::pixmap(PaintedIconKind::hospitalCross, SizeExtension::wMax(30), iconColor(), dpr);
}

void PhoneNavigationItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF b = box();
    if (_selected) {
        QPainterPath path;
        // The half-pixel inset puts the 1-px border on pixel centres, which keeps its straight
        // edges sharp.
        path.addRoundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        QColor fill = look().myColorPrimary();
        fill.setAlpha(128);
        p.fillPath(path, fill);
        if (_duskmire) {
            p.save();
            // The clip rounds the image's corners. It is undone before the border is drawn, or the
            // outer half of that line would be cut away.
            p.setClipPath(path);
            const QPixmap face = Assets::images.a902001DkButton001.pixmap();
            if (!face.isNull()) p.drawPixmap(b, face, face.rect());
            p.restore();
        }
        p.setPen(QPen(look().myColorNavigationBorder(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    const QPixmap pm = icon();
    if (!pm.isNull()) {
        const QSizeF s = pm.deviceIndependentSize();
        p.drawPixmap(QPointF(b.center().x() - s.width() / 2, b.center().y() - s.height() / 2), pm);
    }
    p.setPen(MyTextStyles::bottomNavigationBarLabelStyle().color);
    for (const PaintedTextRun& run : paintedTexts()) run.draw(p);
}

QList<PaintedTextRun> PhoneNavigationItem::paintedTexts() const {
    const TextStyle style = MyTextStyles::bottomNavigationBarLabelStyle();
    // QRectF's bottom is y plus height, so a box of 44 ends at 6 + 44 = 50 and the text starts at
    // 50 + 1 + 2 = 53.
    const int top = int(QRectF(box()).bottom()) + 1 + labelGap;
    const QRect labelRect(0, top, width(), height() - top);
    return {{style.elided(_label, width()), style.font(), labelRect, Qt::AlignHCenter | Qt::AlignTop}};
}

// ---- bar

PhoneNavigationBar::PhoneNavigationBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PhoneNavigationBar"));
    for (int i = 0; i < 4; ++i) {
        auto* item = new PhoneNavigationItem(NavigationSection(i), this);
        connect(item, &PhoneNavigationItem::tapped, this, &PhoneNavigationBar::tapped);
        _items[size_t(i)] = item;
    }
    // Until a bind() asks for diagnostic mode, place() divides the width by three.
    _items[3]->hide();
    // The bar's height follows the entries' icon and label at a new scale at once.
    SizeExtension::onRescale(this, [this] {
        setFixedHeight(sizeHint().height());
        for (auto* item : _items) item->update();
    });
}

void PhoneNavigationBar::bind(const CorvaneModel& record, NavigationSection current, bool locked, bool diagnostic) {
    const bool duskmire = DeviceFeatureConfig::isFeatureSupported(record, DeviceFeatureKind::duskmireTheme);
    // A record that changes none of this (a volume step) repaints nothing.
    const int key = int(current) | (locked ? 0x100 : 0) | (diagnostic ? 0x200 : 0) | (duskmire ? 0x400 : 0);
    if (key == _boundKey && labelOf(_items[0]->section()) == _boundLabel) return;
    _boundKey = key;
    _boundLabel = labelOf(_items[0]->section());
    _current = current;
    for (auto* item : _items) {
        item->setEnabled(!locked);
        item->bind(item->section() == current && !locked, duskmire, labelOf(item->section()));
    }
    _items[3]->setVisible(diagnostic);
    // Must follow setVisible(), since the number of entries not hidden decides their widths.
    place();
    update();
}

QSize PhoneNavigationBar::sizeHint() const { return QSize(320, _items[0]->sizeHint().height()); }

void PhoneNavigationBar::resizeEvent(QResizeEvent*) { place(); }

void PhoneNavigationBar::place() {
    // isHidden() reads the entry's own state, so the count is right even before the bar itself is
    // on screen, when isVisible() would be false for all of them.
    int shown = 0;
    for (auto* item : _items)
        if (!item->isHidden()) ++shown;
    if (shown == 0) return;
    // The entries share the width equally.
    int i = 0;
    for (auto* item : _items) {
        if (item->isHidden()) continue;
        // Multiplying before dividing spreads the remainder and leaves no gap: a width of 320 over
        // three entries gives edges 0, 106, 213 and 320.
        const int x0 = width() * i / shown, x1 = width() * (i + 1) / shown;
        item->setGeometry(x0, 0, x1 - x0, height());
        ++i;
    }
}

void PhoneNavigationBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), look().myColorMainBackgroundBase());
}
