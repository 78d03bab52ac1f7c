#include "view/theme/wall_paper.h"

#include <cmath>

#include "gen/asset_gen_image.h"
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
    switch (currentTheme(record)) {
        case AppTheme::normal: return std::nullopt;
        case AppTheme::lm_0: return WallpaperConfig{QStringLiteral("images/802_004_wallpaper_teal.png"), Qt::AlignTop | Qt::AlignLeft};
        case AppTheme::lm_1: return WallpaperConfig{QStringLiteral("images/802_001_wallpaper_blue.png"), Qt::AlignTop | Qt::AlignLeft};
        case AppTheme::lm_2: return WallpaperConfig{QStringLiteral("images/802_002_wallpapaer_green.png"), Qt::AlignTop | Qt::AlignLeft};
        case AppTheme::lm_3: return WallpaperConfig{QStringLiteral("images/802_003_wallpaper_red.png"), Qt::AlignTop | Qt::AlignLeft};
        case AppTheme::dk: return WallpaperConfig{QStringLiteral("images/901_001_dk_wallpaper.png"), Qt::AlignBottom | Qt::AlignHCenter};
    }
    return std::nullopt;
}

ImageFitSettings WallPaper::calculateImageFitSettings(const QSizeF& window) {
    const double ratio = window.width() / window.height();
    if (!std::isnan(ratio) && ratio >= 4.0 / 3.0) return {window.width(), std::nullopt, true};
    return {std::nullopt, window.height(), false};
}

void WallPaper::resizeEvent(QResizeEvent*) { place(); }

void WallPaper::place() {
    if (!_config) return;
    const ImageFitSettings fit = calculateImageFitSettings(SizeExtension::windowSize());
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
    int x = 0, y = 0;
    if (_config->alignment & Qt::AlignHCenter) x = (width() - s.width()) / 2;
    if (_config->alignment & Qt::AlignRight) x = width() - s.width();
    if (_config->alignment & Qt::AlignBottom) y = height() - s.height();
    if (_config->alignment & Qt::AlignVCenter) y = (height() - s.height()) / 2;
    _image->setGeometry(QRect(QPoint(x, y), s));
    _image->show();
}
