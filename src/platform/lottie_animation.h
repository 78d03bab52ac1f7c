#pragma once
// A vector animation in Lottie JSON, rendered frame by frame into images (for the splash and the mascot).
#include <memory>

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace rlottie {
class Animation;
}

class LottieAnimation {
public:
    LottieAnimation();
    ~LottieAnimation();
    LottieAnimation(LottieAnimation&&) noexcept;
    LottieAnimation& operator=(LottieAnimation&&) noexcept;
    LottieAnimation(const LottieAnimation&) = delete;
    LottieAnimation& operator=(const LottieAnimation&) = delete;

    // Loads from a Qt resource path (":/assets/...") or a file path. False (and errorString) on failure;
    // a failed load leaves the animation invalid.
    bool load(const QString& path);
    // Loads from JSON text; cacheKey names it in the renderer's model cache (empty: not cached).
    bool loadFromData(const QByteArray& json, const QString& cacheKey = {});

    bool isValid() const { return _animation != nullptr; }
    QString errorString() const { return _error; }

    int frameCount() const;
    double frameRate() const;
    // Length of one play-through in milliseconds (0 when invalid).
    int durationMs() const;
    // The animation's own size in pixels.
    QSize defaultSize() const;
    // Frame shown elapsedMs after the start of a play-through (clamped to the last frame).
    int frameAt(qint64 elapsedMs) const;

    // Renders frame (clamped to the valid range) at size, keeping the aspect ratio;
    // Format_ARGB32_Premultiplied. A null image when invalid or size is empty.
    QImage renderFrame(int frame, const QSize& size) const;

private:
    std::unique_ptr<rlottie::Animation> _animation;
    QString _error;
};
