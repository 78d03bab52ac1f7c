#pragma once
// Sizes of the window: the stored content size with its lower limits, the frame allowance and the minimum.
#include <optional>

#include <QSizeF>

struct WindowRules {
    static constexpr double defaultWidth = 1024;
    static constexpr double defaultHeight = 768;
    static constexpr double minStoredWidth = 320;
    static constexpr double minStoredHeight = 480;
    static constexpr double frameAllowanceWidth = 16;
    static constexpr double frameAllowanceHeight = 9;
    static constexpr double minimumWindowWidth = 336;
    static constexpr double minimumWindowHeight = 489;

    // The content size for the stored values: absent or not finite -> the default; below its limit -> the
    // default of that dimension (each dimension on its own); larger than the screen -> the screen's size
    // (when the screen's size is known; its whole logical pixels).
    static QSizeF contentSize(std::optional<double> storedWidth, std::optional<double> storedHeight,
                              const QSizeF& screen = QSizeF());
    // The window size for a content size: content plus the frame allowance.
    static QSizeF windowSize(const QSizeF& content) {
        return {content.width() + frameAllowanceWidth, content.height() + frameAllowanceHeight};
    }
    static QSizeF minimumWindowSize() { return {minimumWindowWidth, minimumWindowHeight}; }
};
