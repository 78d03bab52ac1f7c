#pragma once
// The edition wallpaper behind the home pages: chosen by the theme of the device record, shown only while
// the device is ready, fitted to the window's width or height.
#include <optional>

#include <QSizeF>
#include <QWidget>

#include "model/corvane_model.h"

class AssetImageWidget;

struct WallpaperConfig {
    QString image;  // asset path below assets/ ("images/x.png")
    Qt::Alignment alignment;
};

struct ImageFitSettings {
    std::optional<double> width;
    std::optional<double> height;
    bool fitWidth = true;  // else fitted to the height
};

class WallPaper : public QWidget {
    Q_OBJECT
public:
    explicit WallPaper(CorvaneModelPtr record, QWidget* parent = nullptr);

    // The wallpaper of a record: nothing while the device is not ready or for the normal theme.
    static std::optional<WallpaperConfig> configFor(const CorvaneModel& record);
    // Width w and fit to width when w / h is at least 4/3, else height h and fit to height.
    static ImageFitSettings calculateImageFitSettings(const QSizeF& window);

    // The shown picture (null when nothing is shown).
    AssetImageWidget* imageWidget() const { return _image; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void place();
    std::optional<WallpaperConfig> _config;
    AssetImageWidget* _image = nullptr;
    ImageFitSettings _fit;
};
