/*
 * Builds text styles at the current scale and colours, and puts them on widgets. Most named styles
 * go through make(), which starts from baseTextStyle and replaces size, colour and overflow. A
 * TextStyle is a plain value: it becomes a QFont through themeFont when font() is called, so the
 * family is the one configured at that moment, while size and colour stay as they were when the
 * style was built.
 */
#include "view/theme/my_text_styles.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "state/theme/look.h"
#include "view/theme/font_config.h"
#include "view/util/size_extension.h"

namespace {
// This QColor constructor ignores the alpha byte and gives an opaque colour, which is why the
// translucent styles below use QColor::fromRgba.
const QColor white(0xFFFFFFFF);
const QColor black(0xFF000000);
const QColor grey(0xFF9E9E9E);

TextStyle make(double size, QColor color, TextOverflow overflow) {
    TextStyle s = MyTextStyles::baseTextStyle();
    // Takes the unscaled size and overwrites the base style's, so the scale is applied once. The
    // weight of 700 is left from the base style.
    s.fontSize = SizeExtension::wMax(size);
    s.color = color;
    s.overflow = overflow;
    return s;
}
constexpr auto E = TextOverflow::ellipsis;
constexpr auto C = TextOverflow::clip;
}  // namespace

QFont TextStyle::font() const {
    QFont f = themeFont(fontSize, fontWeight);
    f.setUnderline(underline);
    return f;
}

void TextStyle::applyTo(QWidget* widget) const {
    if (!widget) return;
    // Set only what differs: an equal font or palette set again still costs a style and layout pass.
    const QFont f = font();
    // The attribute tells a font set on the widget itself from an inherited one. An inherited font
    // that happens to be equal is still set, or the widget would go on following its parent's
    // font.
    if (!widget->testAttribute(Qt::WA_SetFont) || widget->font() != f) {
        widget->setFont(f);
        // A label that was never given a text other than the empty one does not take a new font into its
        // size (Qt keeps its old size hint): it is made a text label first.
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->text().isEmpty()) {
            label->setText(QStringLiteral(" "));
            label->setText(QString());
        }
    }
    // The three roles cover the kinds of widget a style is put on: labels draw with WindowText,
    // text fields with Text and buttons with ButtonText. All three must match before the update is
    // skipped.
    const QPalette& current = widget->palette();
    if (widget->testAttribute(Qt::WA_SetPalette) && current.color(QPalette::WindowText) == color &&
        current.color(QPalette::Text) == color && current.color(QPalette::ButtonText) == color)
        return;
    // Works on a copy so that the other roles keep their colours. setColor without a group writes
    // the active, inactive and disabled groups alike, so a disabled widget shows this colour too.
    QPalette p = current;
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    widget->setPalette(p);
}

QString TextStyle::elided(const QString& text, int width) const {
    if (overflow == TextOverflow::clip) return text;
    // Measures with the style's own font, so the result fits only where the text is drawn in that
    // same font; width is in pixels.
    return QFontMetrics(font()).elidedText(text, Qt::ElideRight, width);
}

TextStyle MyTextStyles::baseTextStyle() {
    TextStyle s;
    s.color = white;
    s.fontSize = SizeExtension::wMax(12);
    s.fontWeight = 700;
    s.overflow = E;
    return s;
}

TextStyle MyTextStyles::displayMedium() { return make(14, white, E); }
TextStyle MyTextStyles::displayMediumClip() { return make(14, white, C); }
TextStyle MyTextStyles::displayMediumInverted() { return make(14, black, E); }
TextStyle MyTextStyles::displayLarge() { return make(26, white, E); }
TextStyle MyTextStyles::displayScreenTitle() { return make(20, white, E); }
TextStyle MyTextStyles::titleMedium() { return make(18, white, E); }
TextStyle MyTextStyles::displayPhoneEditLabel() { return make(16, white, E); }
TextStyle MyTextStyles::displayPhoneEditLabeInvertedd() { return make(16, black, E); }
TextStyle MyTextStyles::displaySettingAddDevice() { return make(16, white, C); }
TextStyle MyTextStyles::displaySettingAddDeviceSubNote() { return make(14, grey, C); }
TextStyle MyTextStyles::displaySettingAddDeviceHyperLink() {
    // The primary colour is read from the look at each call, so a style kept across a theme change
    // holds the old colour until it is built again.
    TextStyle s = make(16, look().myColorPrimary(), C);
    s.underline = true;
    s.underlineColor = look().myColorPrimary();
    return s;
}
TextStyle MyTextStyles::displayHint() { return make(12, white, C); }
TextStyle MyTextStyles::displayDialogOk() { return make(16, black, C); }
TextStyle MyTextStyles::firmwareUpdatePositive() { return make(16, black, C); }
TextStyle MyTextStyles::displaySpeakerBalanceFrontRear() { return make(8, white, C); }
TextStyle MyTextStyles::displaySpeakerBalanceFrontRearTablet() { return make(12, white, C); }
TextStyle MyTextStyles::displayFrontRearPhone() { return make(10, white, E); }
TextStyle MyTextStyles::displayCopyToClipboard() { return make(14, look().myColorPrimary(), E); }
TextStyle MyTextStyles::displayUrl() { return make(12, look().myColorPrimary(), C); }
TextStyle MyTextStyles::displayPrivacyPolicyUrl() { return make(14, look().myColorPrimary(), C); }
TextStyle MyTextStyles::displayLinkManualUrl() { return make(14, look().myColorPrimary(), E); }
TextStyle MyTextStyles::newFirmwareFound() { return make(16, look().myColorPrimary(), E); }
TextStyle MyTextStyles::displaySubtitle() { return make(12, grey, E); }
TextStyle MyTextStyles::bottomNavigationBarLabelStyle() { return make(8, white, E); }
// Alpha 0x64 is 100 of 255, white at about 39 percent.
TextStyle MyTextStyles::wirelessPairingGuidanceDone() { return make(16, QColor::fromRgba(0x64FFFFFF), C); }
TextStyle MyTextStyles::displayProgressLabelNotYet() { return make(12, grey, C); }
TextStyle MyTextStyles::progressInactive() { return make(11, white, C); }
TextStyle MyTextStyles::progressActive() { return make(11, black, C); }
TextStyle MyTextStyles::copyrightOrrinsoft() { return make(10, QColor::fromRgba(0x80FFFFFF), E); }
// Starts from baseTextStyle and not from make(), which would pass the size through wMax.
TextStyle MyTextStyles::titleBarTitle() {
    TextStyle s = baseTextStyle();
    s.fontSize = 12;
    s.overflow = C;
    return s;
}
