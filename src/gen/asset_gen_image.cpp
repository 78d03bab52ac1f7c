/*
 * Turns asset files into shared decoded pictures and into widgets that paint them. load() keeps
 * one table entry per resource path, and releaseUnused() drops an entry once the table is its last
 * holder, so callers keep a picture alive just by holding their copy. The widget starts with the
 * file's pixels and may swap them for a smaller ready-drawn copy while painting, loading the file
 * again by its path when it needs it. The table has no lock, so these calls belong on one thread.
 */
#include "gen/asset_gen_image.h"

#include <cmath>
#include <iterator>

#include <QHash>
#include <QPainter>
#include <QPixmapCache>

#include "platform/logger.h"

// Q_INIT_RESOURCE must be expanded outside any namespace, so it has its own function at file
// scope.
static void initAssetResource() { Q_INIT_RESOURCE(corvane_assets); }

void ensureAssetResources() {
    // A function-local static runs its initialiser on the first call only, so later calls cost one
    // check.
    static const bool done = [] {
        initAssetResource();
        return true;
    }();
    (void)done;
}

namespace {
// One decoded copy of a file while anything holds it: a picture shown many times over (the icons of every
// sound-mode row, the background of both equaliser sections) shares its pixels.
QHash<QString, QImage>& decodedImages() {
    static QHash<QString, QImage> decoded;
    return decoded;
}
}  // namespace

void AssetGenImage::releaseUnused() {
    QHash<QString, QImage>& decoded = decodedImages();
    // isDetached() is true when no other QImage shares the pixels, so the table is the last
    // holder. erase() returns the following iterator, which keeps the walk valid.
    for (auto it = decoded.begin(); it != decoded.end();) it = it->isDetached() ? decoded.erase(it) : std::next(it);
}

QImage AssetGenImage::load() const {
    ensureAssetResources();
    releaseUnused();
    QHash<QString, QImage>& decoded = decodedImages();
    const QString key = resourcePath();
    // The returned copy shares the entry's pixels and so protects the entry from releaseUnused().
    if (const auto it = decoded.constFind(key); it != decoded.cend()) return *it;
    QImage image(key);
    // A failed read is not stored, so the next load tries the file again.
    if (!image.isNull()) decoded.insert(key, image);
    return image;
}

QPixmap AssetGenImage::pixmap() const {
    ensureAssetResources();
    QPixmap pm;
    const QString key = resourcePath();
    // Pixmaps go through Qt's own size-limited cache, apart from the table of decoded images.
    if (QPixmapCache::find(key, &pm)) return pm;
    pm = QPixmap(key);
    if (pm.isNull()) logger().warning(QStringLiteral("asset not found: ") + key);
    else QPixmapCache::insert(key, pm);
    return pm;
}

QWidget* AssetGenImage::image(std::optional<double> width, std::optional<double> height, std::optional<QColor> color,
                              BoxFit fit, Qt::Alignment alignment, QWidget* parent) const {
    // The parent owns the new widget; without a parent the caller does.
    return new AssetImageWidget(*this, width, height, color, fit, alignment, parent);
}

// _source is declared before _sourceSize and so is set first. The size stays valid after the
// pixels are dropped, and layout and isNull() rely on that.
AssetImageWidget::AssetImageWidget(const AssetGenImage& asset, std::optional<double> width,
                                   std::optional<double> height, std::optional<QColor> color, BoxFit fit,
                                   Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), _path(asset.path()), _source(asset.load()), _sourceSize(_source.size()), _width(width),
      _height(height), _color(color), _fit(fit), _alignment(alignment) {
    if (_sourceSize.isEmpty()) logger().warning(QStringLiteral("asset not found: ") + asset.resourcePath());
    setAttribute(Qt::WA_TranslucentBackground);
    const QSize hint = sizeHint();
    if (_width) setFixedWidth(hint.width());
    if (_height) setFixedHeight(hint.height());
}

AssetImageWidget::~AssetImageWidget() {
    // The last widget of a picture lets its pixels go now, not at some later load: a page built again (the
    // equaliser's other arrangement, say) would otherwise keep the picture it no longer shows.
    _source = QImage();
    _drawn = QImage();
    // Members are destroyed only after this body, so without the two resets above this widget
    // would still count as a holder and the entry would stay.
    AssetGenImage::releaseUnused();
}

void AssetImageWidget::setBox(std::optional<double> width, std::optional<double> height) {
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    // sizeHint() reads _width and _height, so both are stored before it is asked.
    const QSize hint = sizeHint();
    if (_width) setFixedWidth(hint.width());
    if (_height) setFixedHeight(hint.height());
    updateGeometry();
    update();
}

QSize AssetImageWidget::sizeHint() const {
    const QSizeF own = QSizeF(_sourceSize);
    double w = _width.value_or(-1), h = _height.value_or(-1);
    if (w < 0 && h < 0) return own.toSize();
    // A missing side follows the picture's ratio: a 200x100 file with width 50 gets height 100 *
    // 50 / 200 = 25. An empty picture gives 0 instead of dividing by zero.
    if (w < 0) w = own.height() > 0 ? own.width() * h / own.height() : 0;
    if (h < 0) h = own.width() > 0 ? own.height() * w / own.width() : 0;
    return QSizeF(w, h).toSize();
}

QRectF AssetImageWidget::targetRect(const QSizeF& img, const QSizeF& box, BoxFit fit, Qt::Alignment alignment) {
    if (img.isEmpty() || box.isEmpty()) return {};
    QSizeF s = img;
    // For a 200x100 picture in a 100x100 box, sw is 0.5 and sh is 1. contain gives 100x50 at (0,
    // 25); cover gives 200x100 at (-50, 0), which is why painting clips to the widget.
    const double sw = box.width() / img.width(), sh = box.height() / img.height();
    switch (fit) {
    case BoxFit::contain: s = img * std::min(sw, sh); break;
    case BoxFit::cover: s = img * std::max(sw, sh); break;
    case BoxFit::fill: s = box; break;
    case BoxFit::fitWidth: s = img * sw; break;
    case BoxFit::fitHeight: s = img * sh; break;
    case BoxFit::none: break;
    case BoxFit::scaleDown: s = img * std::min(1.0, std::min(sw, sh)); break;
    }
    // Centred unless a flag names an edge.
    double x = (box.width() - s.width()) / 2, y = (box.height() - s.height()) / 2;
    if (alignment & Qt::AlignLeft) x = 0;
    else if (alignment & Qt::AlignRight) x = box.width() - s.width();
    if (alignment & Qt::AlignTop) y = 0;
    else if (alignment & Qt::AlignBottom) y = box.height() - s.height();
    return QRectF(QPointF(x, y), s);
}

bool AssetImageWidget::drawsOnce(const QSize& box) const {
    // Only without a tint, and only where the box's pixels are fewer than the file's.
    return !_color && qint64(box.width()) * box.height() < qint64(_sourceSize.width()) * _sourceSize.height();
}

QImage AssetImageWidget::drawnFor(const QSize& box, qreal dpr) {
    if (!_drawn.isNull() && _drawn.size() == box && _drawn.devicePixelRatio() == dpr) return _drawn;
    // The same bilinear drawing as straight onto the window, onto transparent premultiplied pixels: drawn
    // over the window 1:1 it gives the same pixels.
    QImage drawn(box, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(dpr);
    drawn.fill(Qt::transparent);
    {
        const QImage source = _source.isNull() ? AssetGenImage(_path.toUtf8().constData()).load() : _source;
        QPainter d(&drawn);
        d.setRenderHint(QPainter::SmoothPixmapTransform, true);
        d.setClipRect(rect());
        // The image carries the pixel ratio, so the painter works in the widget's logical units
        // here, as on the window. The block ends the painter and frees the local source before the
        // copy is stored and the table is swept.
        d.drawImage(targetRect(QSizeF(_sourceSize), QSizeF(size()), _fit, _alignment), source);
    }
    _drawn = drawn;
    _source = QImage();
    AssetGenImage::releaseUnused();
    return _drawn;
}

void AssetImageWidget::paintEvent(QPaintEvent*) {
    if (_sourceSize.isEmpty()) return;
    QPainter p(this);
    const qreal dpr = p.device()->devicePixelRatioF();
    // The box in device pixels: 100x50 at ratio 1.5 is 150x75.
    const QSize box = (QSizeF(size()) * dpr).toSize();
    // The ready-drawn copy is used only where its pixels land exactly on device pixels: no
    // rotation, scale equal to the ratio, whole offsets. At ratio 1.25 an offset of 3 lands on
    // 3.75, so the picture is drawn directly.
    if (drawsOnce(box) && p.deviceTransform().type() <= QTransform::TxScale &&
        p.deviceTransform().m11() == dpr && p.deviceTransform().m22() == dpr &&
        p.deviceTransform().dx() == std::round(p.deviceTransform().dx()) &&
        p.deviceTransform().dy() == std::round(p.deviceTransform().dy())) {
        p.drawImage(QPointF(0, 0), drawnFor(box, dpr));
        return;
    }
    // drawnFor() may have dropped the file's pixels.
    if (_source.isNull()) _source = AssetGenImage(_path.toUtf8().constData()).load();
    _drawn = QImage();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);  // bilinear: the low filter quality
    p.setClipRect(rect());
    const QRectF target = targetRect(QSizeF(_source.size()), QSizeF(size()), _fit, _alignment);
    if (!_color) {
        p.drawImage(target, _source);
        return;
    }
    // Tint: the colour where the picture is opaque (source-in).
    QImage tinted(_source.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter t(&tinted);
        t.drawImage(0, 0, _source);
        t.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // SourceIn multiplies the colour by the alpha already there, so soft edges stay soft.
        t.fillRect(tinted.rect(), *_color);
    }
    p.drawImage(target, tinted);
}
