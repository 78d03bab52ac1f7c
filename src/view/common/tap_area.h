#pragma once
// A button that runs a callback when clicked (a left click released inside it, Space or Return), optionally
// over a fill: the settings rows and panel headers, the mascot's area.
#include <functional>

#include <QColor>

#include "view/common/tap_button.h"

class TapArea : public TapButton {
    Q_OBJECT
public:
    explicit TapArea(std::function<void()> onTap = {}, QWidget* parent = nullptr);
    void setOnTap(std::function<void()> onTap) { _onTap = std::move(onTap); }
    // Fills the background with this colour (an invalid colour: none).
    void setFill(const QColor& fill);
    QColor fill() const { return _fill; }
    // Runs the callback as a click does (tests).
    void tap();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void()> _onTap;
    QColor _fill;
};
