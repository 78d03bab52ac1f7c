/*
 * Picks one picture from the record at construction and keeps it fitted behind the page. Without a
 * picture the widget shrinks to zero size and registers no rescale listener. Otherwise place()
 * runs at construction, on rescale and on resize, and builds a new picture only when the wanted
 * fit differs from the last.
 */
#include "view/theme/wall_paper.h"

#include <cmath>

#include "gen/asset_gen_image.h"
#include "model/product_identity.h"
#include "state/theme/app_theme.h"
#include "view/util/size_extension.h"

WallPaper::WallPaper(CorvaneModelPtr record, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (record) _config = configFor(*record);
    if (!_config) {
        setFixedSize(0, 0);
        return;
    }
    place();
    SizeExtension::onRescale(this, [this] { place(); });
}

std::optional<WallpaperConfig> WallPaper::configFor(const CorvaneModel& record) {
    if (!record.neckspeakerConnected || record.transmitterConnectionState != QorConnectionState::ready)
        return std::nullopt;
    // The product's wallpapers: one per LED index at the top left, or the dark theme's at the bottom centre.
    const ProductIdentity& product = productIdentity(record.model, record.region);
    const AppTheme theme = currentTheme(record);
    if (theme == AppTheme::normal) return std::nullopt;
    // Themes count up from lm_0, so lm_0 + 2 takes wallpaper 2. A theme below lm_0 would wrap to a
    // huge size_t and fail the range check next.
    const auto index = theme == AppTheme::dk ? size_t(0) : size_t(int(theme) - int(AppTheme::lm_0));
    if (index >= product.wallpapers.size()) return std::nullopt;
    const Qt::Alignment place = theme == AppTheme::dk ? Qt::AlignBottom | Qt::AlignHCenter : Qt::AlignTop | Qt::AlignLeft;
    return WallpaperConfig{product.wallpapers[index].toString(), place};
}

ImageFitSettings WallPaper::calculateImageFitSettings(const QSizeF& window) {
    const double ratio = window.width() / window.height();
    // 1200x800 is 1.5 and fits the width; 1000x800 is 1.25 and fits the height. An empty 0x0
    // window gives NaN and falls to the height.
    if (!std::isnan(ratio) && ratio >= 4.0 / 3.0) return {window.width(), std::nullopt, true};
    return {std::nullopt, window.height(), false};
}

void WallPaper::resizeEvent(QResizeEvent*) { place(); }

void WallPaper::place() {
    if (!_config) return;
    const ImageFitSettings fit = calculateImageFitSettings(SizeExtension::windowSize());
    // The picture takes its size when made, so a new fit needs a new one; a mere move reuses it.
    if (_image && (_fit.width != fit.width || _fit.height != fit.height)) {
        delete _image;
        _image = nullptr;
    }
    if (!_image) {
        const QByteArray path = _config->image.toUtf8();  // read by the widget while it is made
        _image = new AssetImageWidget(AssetGenImage(path.constData()), fit.width, fit.height, std::nullopt,
                                      fit.fitWidth ? BoxFit::fitWidth : BoxFit::fitHeight, _config->alignment, this);
        _fit = fit;
    }
    const QSize s = _image->sizeHint();
    // Left and top need no case, being 0. A picture wider than the widget gets a negative x when
    // centred: 1000 and 1200 give -100, cropping both sides alike.
    int x = 0, y = 0;
    if (_config->alignment & Qt::AlignHCenter) x = (width() - s.width()) / 2;
    if (_config->alignment & Qt::AlignRight) x = width() - s.width();
    if (_config->alignment & Qt::AlignBottom) y = height() - s.height();
    if (_config->alignment & Qt::AlignVCenter) y = (height() - s.height()) / 2;
    _image->setGeometry(QRect(QPoint(x, y), s));
    // A child made after its parent became visible stays hidden until shown.
    _image->show();
}
