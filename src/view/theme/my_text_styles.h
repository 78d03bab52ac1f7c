#pragma once
// Named text styles. Each call builds a new style, so it reflects the current window size (sizes go through
// SizeExtension::wMax) and the current primary colour. No style sets a family; that comes from the theme.
#include <QColor>
#include <QFont>

class QWidget;
class QLabel;

enum class TextOverflow { ellipsis, clip };

struct TextStyle {
    QColor color = QColor(0xFFFFFFFF);
    double fontSize = 12;  // logical pixels, already scaled
    int fontWeight = 700;
    TextOverflow overflow = TextOverflow::ellipsis;
    bool underline = false;
    QColor underlineColor;

    TextStyle withColor(QColor c) const { auto s = *this; s.color = c; return s; }
    TextStyle withSize(double size) const { auto s = *this; s.fontSize = size; return s; }
    TextStyle withOverflow(TextOverflow o) const { auto s = *this; s.overflow = o; return s; }

    // The theme font at this size and weight (underlined when set).
    QFont font() const;
    // Sets the widget's font and text colour.
    void applyTo(QWidget* widget) const;
    // Text shortened with an ellipsis when the style says so and it does not fit width (clip: unchanged).
    QString elided(const QString& text, int width) const;
    bool operator==(const TextStyle&) const = default;
};

class MyTextStyles {
public:
    static TextStyle baseTextStyle();
    static TextStyle displayMedium();
    static TextStyle displayMediumClip();
    static TextStyle displayMediumInverted();
    static TextStyle displayLarge();
    static TextStyle displayScreenTitle();
    static TextStyle titleMedium();
    static TextStyle displayPhoneEditLabel();
    static TextStyle displayPhoneEditLabeInvertedd();
    static TextStyle displaySettingAddDevice();
    static TextStyle displaySettingAddDeviceSubNote();
    static TextStyle displaySettingAddDeviceHyperLink();
    static TextStyle displayHint();
    static TextStyle displayDialogOk();
    static TextStyle firmwareUpdatePositive();
    static TextStyle displaySpeakerBalanceFrontRear();
    static TextStyle displaySpeakerBalanceFrontRearTablet();
    static TextStyle displayFrontRearPhone();
    static TextStyle displayCopyToClipboard();
    static TextStyle displayUrl();
    static TextStyle displayPrivacyPolicyUrl();
    static TextStyle displayLinkManualUrl();
    static TextStyle newFirmwareFound();
    static TextStyle displaySubtitle();
    static TextStyle bottomNavigationBarLabelStyle();
    static TextStyle wirelessPairingGuidanceDone();
    static TextStyle displayProgressLabelNotYet();
    static TextStyle progressInactive();
    static TextStyle progressActive();
    static TextStyle copyrightOrrinsoft();
    // Fixed size 12, not scaled.
    static TextStyle titleBarTitle();
};
