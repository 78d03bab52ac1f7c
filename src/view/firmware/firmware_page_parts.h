#pragma once
// What the firmware update pages share: their labels, gaps, columns and shrinking buttons, each styled again
// after every change of scale, look or language.
#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "view/firmware/firmware_update_screen.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

class ElevatedButton;
class ShrinkToFitLabel;

namespace firmware_page_parts {
using S = FirmwareUpdateScreenType;

constexpr char16_t kIconLink = 0xE157;
constexpr char16_t kIconLinkOff = 0xE16F;

inline int px(double v) { return int(std::lround(v)); }
inline const AppLocalizations& L() { return AppLocalizations::of(); }

// A plain-text label in a style (device names, paths and versions are never read as markup), styled again after
// every change of scale, look or language.
QLabel* label(const QString& text, TextStyle (*style)(), bool wrap, QWidget* parent = nullptr);

// Words set now and again after every change of language (and of look or scale).
template <class W>
W* worded(W* w, QString (AppLocalizations::*text)() const) {
    SizeExtension::onRescale(w, [w, text] { w->setText((L().*text)()); });
    return w;
}

// An accessible name set now and again after every change of language.
template <class W>
W* spoken(W* w, QString (AppLocalizations::*text)() const) {
    SizeExtension::onRescale(w, [w, text] { w->setAccessibleName((L().*text)()); });
    return w;
}

// A label whose words follow the language.
QLabel* label(QString (AppLocalizations::*text)() const, TextStyle (*style)(), bool wrap);
QWidget* gap(double h);
// A gap of wMax(design), sized again on every rescale.
QWidget* scaledGap(double design);
QVBoxLayout* column(QWidget* w);
// A button whose text is one line that shrinks to fit.
ElevatedButton* shrinkingButton(ElevatedButton* b, const TextStyle& style, ShrinkToFitLabel** out = nullptr);
}  // namespace firmware_page_parts
