#pragma once
// The lamp colour picker of the diagnostic page: 300 wide, in portrait order a square saturation-value area
// (as high as wide, square corners), a hue slider and a hexadecimal field; no transparency, no value labels,
// texts in white. setColor shows a colour without reporting it; only the user's moves and entries report.
#include <QColor>
#include <QWidget>

class QLineEdit;

class ColorPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int pickerWidth = 300;
    static constexpr int hueHeight = 24;

    explicit ColorPicker(QColor color, QWidget* parent = nullptr);
    QColor color() const;
    void setColor(const QColor& color);
    QLineEdit* hexField() const { return _hex; }
    // The areas inside the widget, for a user's pointer.
    QRect areaRect() const;
    QRect hueRect() const;

Q_SIGNALS:
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    enum class Drag { none, area, hue };
    void pick(const QPoint& at);
    void showHex();
    void hexEdited();
    void report();

    double _hue = 0, _sat = 0, _val = 0;  // 0..1
    Drag _drag = Drag::none;
    QLineEdit* _hex;
};
