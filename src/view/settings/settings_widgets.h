#pragma once
// Building blocks of the settings pages: plain-text labels, the navigation row, the section title and
// divider, and the expandable panel.
#include <functional>

#include <QColor>
#include <QLabel>
#include <QWidget>

#include "view/common/icon_glyph.h"
#include "view/common/painted_text.h"
#include "view/common/tap_area.h"
#include "view/theme/my_text_styles.h"

// Material Icons glyphs of the settings pages.
struct SettingsIcons {
    static constexpr char16_t link = 0xE157;
    static constexpr char16_t linkOff = 0xE16F;
    static constexpr char16_t addCircleOutline = 0xE148;
    static constexpr char16_t openInNew = 0xE89E;
    static constexpr char16_t expandMore = 0xE5CF;
    static constexpr char16_t expandLess = 0xE5CE;
};

// A label that shows its text as it is (no rich text), in a text style.
QLabel* plainLabel(const QString& text, const TextStyle& style, QWidget* parent = nullptr);

// A list row with its title in displaySettingAddDevice, an optional leading icon and the chevron at its end.
class SettingsNavigationRow : public TapArea {
    Q_OBJECT
public:
    SettingsNavigationRow(const QString& title, std::function<void()> onTap, QWidget* leading = nullptr,
                          QWidget* parent = nullptr);
    QString title() const { return _title->text(); }
    bool isSelected() const { return _selected; }
    // Selected rows are filled with the selection colour.
    void setSelected(bool selected, const QColor& selectionColor);

private:
    QLabel* _title;
    bool _selected = false;
};

// A section title (displayPhoneEditLabel, 10 from the left and above).
QWidget* settingsSectionTitle(const QString& text, QWidget* parent = nullptr);
// A divider line indented 10 on both sides.
QWidget* settingsDivider(QWidget* parent = nullptr, double thickness = 1);

// A panel whose header opens and closes its body. The header holds a title widget, then the value widget
// at its right end (hidden while open unless valueAlwaysShown), then the expand icon.
class SettingsExpansionPanel : public QWidget {
    Q_OBJECT
public:
    SettingsExpansionPanel(QWidget* title, QWidget* value, QWidget* body, bool open,
                           std::function<void(bool open)> onToggle, QWidget* parent = nullptr);
    bool isOpen() const { return _open; }
    // Opens or closes the body without calling back.
    void setOpen(bool open);
    void setValueAlwaysShown(bool shown);
    QWidget* header() const { return _header; }
    QWidget* body() const { return _body; }
    QWidget* value() const { return _value; }
    // The header tap: toggles and calls back with the new state.
    void toggle();

private:
    void refresh();
    TapArea* _header;
    QWidget* _value;
    QWidget* _body;
    IconGlyph* _icon;
    IconGlyph* _iconOpen;
    bool _open;
    bool _valueAlwaysShown = false;
    std::function<void(bool)> _onToggle;
};

// One line of plain text in a style, shrunk in steps of 1 down to minSize to fit its width.
class FittedTextLabel : public QWidget, public PaintedText {
    Q_OBJECT
public:
    FittedTextLabel(TextStyle style, Qt::Alignment alignment, double minSize = 8, QWidget* parent = nullptr);
    QString text() const { return _text; }
    void setText(const QString& text);
    double fittedSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    QList<PaintedTextRun> paintedTexts() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TextStyle _style;
    Qt::Alignment _alignment;
    double _minSize;
    QString _text;
};
