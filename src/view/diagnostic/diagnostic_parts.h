#pragma once
// The pieces the diagnostic page is built of: scaled labels, information rows, the flat text buttons, the
// service switches and the panel headers (a button with the title and the open/closed arrow).
#include <cmath>
#include <functional>

#include "view/common/tap_button.h"
#include "view/theme/my_text_styles.h"

class MySwitchListTile;
class QLabel;
class QPushButton;

namespace diagnostic_parts {
constexpr int panelIndent = 30;
constexpr int copiedSnackBarS = 5;
constexpr char16_t downloadIcon = 0xF090;  // "download"
constexpr char16_t expandMore = 0xE5CF;
constexpr char16_t expandLess = 0xE5CE;

inline int px(double v) { return int(std::lround(v)); }
TextStyle rowStyle();
TextStyle downloadStyle();
// A plain-text label in `style`, styled again on every rescale.
QLabel* scaledLabel(const QString& text, TextStyle (*style)(), bool wrap, QWidget* parent);
// Removes a rebuilt part at once from the page and deletes it later (it may hold the widget being tapped).
void retire(QWidget* w);
// A label and its value, both wrapping.
QWidget* infoRow(const QString& label, const QString& value, QWidget* parent);
// A flat button around a wrapping text in displayCopyToClipboard.
QPushButton* textButton(const QString& name, const QString& text, QWidget* parent);
// A switch row of the service panel, named by its text.
MySwitchListTile* serviceSwitch(const QString& text, bool value, std::function<void(bool)> onChanged, QWidget* parent);

// A panel's header: its title and the arrow; a click, Space or Return opens or closes the panel.
class DiagnosticPanelHeader : public TapButton {
public:
    DiagnosticPanelHeader(const QString& title, bool open, std::function<void()> onTap, QWidget* parent);
    void setOpen(bool open);

private:
    void rebuildArrow(bool open);
    std::function<void()> _onTap;
    QWidget* _arrow;
};
}  // namespace diagnostic_parts
