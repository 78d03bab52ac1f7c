/*
 * Parses Lottie JSON through rlottie and draws single frames into QImages. load() reads a file or
 * resource and hands its bytes to loadFromData(), which keeps the parsed animation only if it has
 * frames, a rate and a size. The timing and drawing methods rely on that check and test only for a
 * null animation. A player turns elapsed time into a frame number with frameAt() and passes it to
 * renderFrame().
 */
#include "platform/lottie_animation.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QFileInfo>

#include <rlottie.h>

#include "platform/logger.h"

LottieAnimation::LottieAnimation() = default;
LottieAnimation::~LottieAnimation() = default;
LottieAnimation::LottieAnimation(LottieAnimation&&) noexcept = default;
LottieAnimation& LottieAnimation::operator=(LottieAnimation&&) noexcept = default;

bool LottieAnimation::load(const QString& path) {
    // Dropped before the file is opened, so a failed load can't leave the previous animation in
    // place.
    _animation.reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        _error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        logger().warning(QStringLiteral("Animation not loaded: %1").arg(_error));
        return false;
    }
    // Image references inside the JSON resolve against the file's folder (not for resources).
    return loadFromData(file.readAll(), path);
}

bool LottieAnimation::loadFromData(const QByteArray& json, const QString& cacheKey) {
    _animation.reset();
    _error.clear();
    if (json.isEmpty()) {
        _error = QStringLiteral("empty animation data");
        return false;
    }
    std::string resourcePath;
    // The key doubles as a path here: "/a/b.json" gives "/a/", and a bare name gives the working
    // directory.
    if (!cacheKey.isEmpty() && !cacheKey.startsWith(QLatin1Char(':')))
        resourcePath = QFileInfo(cacheKey).absolutePath().toStdString() + "/";
    // The renderer's cache is keyed by name only; content under a reused key would be served stale,
    // so caching is used only when a key is given.
    _animation = rlottie::Animation::loadFromData(json.toStdString(), cacheKey.toStdString(), resourcePath,
                                                  !cacheKey.isEmpty());
    if (!_animation) {
        _error = QStringLiteral("not a valid animation");
        logger().warning(QStringLiteral("Animation not loaded: %1").arg(cacheKey.isEmpty() ? _error : cacheKey));
        return false;
    }
    size_t w = 0, h = 0;
    _animation->size(w, h);
    // These checks keep later arithmetic sound: durationMs() divides by the rate, and
    // renderFrame() clamps to frameCount() - 1, which must not be negative. The negated comparison
    // also rejects a NaN rate.
    if (_animation->totalFrame() == 0 || !(_animation->frameRate() > 0) || w == 0 || h == 0) {
        _animation.reset();
        _error = QStringLiteral("animation has no frames or no size");
        return false;
    }
    return true;
}

int LottieAnimation::frameCount() const { return _animation ? static_cast<int>(_animation->totalFrame()) : 0; }

double LottieAnimation::frameRate() const { return _animation ? _animation->frameRate() : 0.0; }

int LottieAnimation::durationMs() const {
    if (!_animation) return 0;
    // 45 frames at 24 per second give 1875 ms.
    return static_cast<int>(std::lround(static_cast<double>(_animation->totalFrame()) * 1000.0 /
                                        _animation->frameRate()));
}

QSize LottieAnimation::defaultSize() const {
    if (!_animation) return {};
    size_t w = 0, h = 0;
    _animation->size(w, h);
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

int LottieAnimation::frameAt(qint64 elapsedMs) const {
    if (!_animation) return 0;
    const int last = frameCount() - 1;
    if (elapsedMs <= 0) return 0;
    const double f = std::floor(static_cast<double>(elapsedMs) * _animation->frameRate() / 1000.0);
    // With 60 frames at 30 per second, 1000 ms gives frame 30 and 5000 ms gives 150, held at 59.
    // Comparing as double before the cast keeps a huge elapsed time from overflowing int.
    return f >= last ? last : static_cast<int>(f);
}

QImage LottieAnimation::renderFrame(int frame, const QSize& size) const {
    if (!_animation || size.isEmpty()) return {};
    // rlottie writes premultiplied 0xAARRGGBB words (BGRA bytes here), the layout of ARGB32_Premultiplied.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    // A new QImage holds uninitialised pixels; this gives each a defined, transparent start.
    image.fill(Qt::transparent);
    const int clamped = std::clamp(frame, 0, frameCount() - 1);
    rlottie::Surface surface(reinterpret_cast<uint32_t*>(image.bits()), static_cast<size_t>(size.width()),
                             static_cast<size_t>(size.height()), static_cast<size_t>(image.bytesPerLine()));
    // Draws in the calling thread straight into the image's own memory, so image must outlive this
    // call.
    _animation->renderSync(static_cast<size_t>(clamped), surface);
    return image;
}
