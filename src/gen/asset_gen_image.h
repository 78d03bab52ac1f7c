#pragma once
// One image asset of the application, named by its path below assets/ ("images/x.png"). The generated
// table (gen/assets.gen.h) holds one constant per file.
#include <optional>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Registers the application's asset resource (":/assets/..."). The resource lives in a static library, so
// it is registered explicitly; call before reading an asset by its resource path. Safe to call often.
void ensureAssetResources();

// How an image is fitted into its box.
enum class BoxFit { contain, cover, fill, fitWidth, fitHeight, none, scaleDown };

class AssetGenImage {
public:
    constexpr explicit AssetGenImage(const char* path) : _path(path) {}

    QString path() const { return QString::fromUtf8(_path); }
    // Qt resource path of the file (":/assets/images/x.png").
    QString resourcePath() const { return QStringLiteral(":/assets/") + path(); }
    // The decoded picture (null when the file cannot be read).
    QImage load() const;
    // Lets go of the decoded pictures that nothing outside the shared table holds any longer.
    static void releaseUnused();
    QPixmap pixmap() const;

    // An image element: the file drawn into a box of the given size (the picture's own size where absent),
    // tinted with colour when given, fitted by fit and placed by alignment; low filter quality.
    QWidget* image(std::optional<double> width = std::nullopt, std::optional<double> height = std::nullopt,
                   std::optional<QColor> color = std::nullopt, BoxFit fit = BoxFit::contain,
                   Qt::Alignment alignment = Qt::AlignCenter, QWidget* parent = nullptr) const;

    constexpr bool operator==(const AssetGenImage& o) const { return equal(_path, o._path); }

private:
    static constexpr bool equal(const char* a, const char* b) {
        while (*a && *a == *b) ++a, ++b;
        return *a == *b;
    }
    const char* _path;
};

// The widget that AssetGenImage::image makes.
class AssetImageWidget : public QWidget {
    Q_OBJECT
public:
    AssetImageWidget(const AssetGenImage& asset, std::optional<double> width, std::optional<double> height,
                     std::optional<QColor> color, BoxFit fit, Qt::Alignment alignment, QWidget* parent = nullptr);
    ~AssetImageWidget() override;

    QString assetPath() const { return _path; }
    std::optional<QColor> color() const { return _color; }
    BoxFit fit() const { return _fit; }
    Qt::Alignment alignment() const { return _alignment; }
    bool isNull() const { return _sourceSize.isEmpty(); }
    QSize sizeHint() const override;
    // A new box (a new scale): the widget takes its fixed size again.
    void setBox(std::optional<double> width, std::optional<double> height);

    // The rectangle the picture takes inside a box of the given size (pure, for painting and tests).
    static QRectF targetRect(const QSizeF& imageSize, const QSizeF& box, BoxFit fit, Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The picture drawn once into the box when the box is smaller than the file (a large background shown
    // small): the widget then keeps the box's pixels, not the file's. Made again when the size changes.
    bool drawsOnce(const QSize& box) const;
    QImage drawnFor(const QSize& box, qreal dpr);

    QString _path;
    QImage _source;
    QSize _sourceSize;
    QImage _drawn;
    std::optional<double> _width, _height;
    std::optional<QColor> _color;
    BoxFit _fit;
    Qt::Alignment _alignment;
};
