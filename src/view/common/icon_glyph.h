/*
 * Declares a small widget for single-character icons, together with the code points and font
 * family it draws from.
 */
#pragma once
// An icon from the Material Icons font, drawn as one glyph of the given size and colour.
#include <QChar>
#include <QColor>
#include <QWidget>

// Each code point lies in Unicode's private use area and fits one UTF-16 unit, so a char16_t holds
// it whole; the characters show as icons only in the font named by family().
struct MaterialIcons {
    static constexpr char16_t infoOutline = 0xE88F;
    static constexpr char16_t lightMode = 0xE518;
    static constexpr char16_t arrowBack = 0xE5C4;
    static constexpr char16_t arrowBackIos = 0xE5E0;
    static constexpr char16_t chevronRight = 0xE5CC;
    static constexpr char16_t launch = 0xE895;
    static QString family() { return QStringLiteral("Material Icons"); }
};

class IconGlyph : public QWidget {
    Q_OBJECT
public:
    IconGlyph(char16_t codepoint, double size, QColor color, QWidget* parent = nullptr);

    char16_t codepoint() const { return _codepoint; }
    // The exact fractional size, whereas sizeHint() rounds it up to whole pixels.
    double iconSize() const { return _size; }
    QColor color() const { return _color; }
    void setIconSize(double size);
    void setColor(QColor color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    char16_t _codepoint;
    double _size;
    QColor _color;
};
