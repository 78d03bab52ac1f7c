/*
 * Builds ready-wired buttons and picks text styles and icon colours by the device's theme. Each
 * builder makes an ElevatedButton, connects its click to the callback and returns a holder widget
 * of fixed height around it, so callers place the holder and reach the button as its child. Sizes
 * are computed from SizeExtension while building.
 */
#include "view/theme/themed_buttons.h"

#include <cmath>

#include <QHBoxLayout>

#include "gen/asset_gen_image.h"
#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "state/theme/app_theme.h"
#include "view/util/size_extension.h"

namespace {
constexpr AssetGenImage dkButton("images/902_003_dk_button003.png");
constexpr AssetGenImage dkSoundModeButton("images/902_004_dk_button004.png.png");

int px(double v) { return int(std::lround(v)); }

// A fixed-size box holding one button that fills it.
QWidget* box(ElevatedButton* button, std::optional<double> w, double h, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the button to the layout makes the holder its parent, so the button is deleted with
    // the holder. With a null parent the caller owns the holder.
    layout->addWidget(button);
    holder->setFixedHeight(px(h));
    // Without a width only the height is fixed, and the surrounding layout decides how wide the
    // button gets.
    if (w) holder->setFixedWidth(px(*w));
    return holder;
}
}  // namespace

QWidget* ThemedButtons::themedButton(const QString& text, std::function<void()> onPressed, const CorvaneModel& record,
                                     std::optional<double> width, QWidget* parent) {
    auto* button = new ElevatedButton(MyElevatedButtonStyles::normal());
    button->setObjectName(QStringLiteral("themedButton"));
    // The face fills its box (a push button keeps its text's height otherwise).
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    button->setText(text);
    button->setTextStyle(MyTextStyles::displayMedium());
    if (DeviceFeatureConfig::isFeatureSupported(record, DeviceFeatureKind::duskmireTheme))
        button->setFaceImage(dkButton.pixmap());
    // The button is also the context object, so the connection and the callback it holds end with
    // the button. An empty callback makes a click do nothing.
    QObject::connect(button, &QPushButton::clicked, button, [cb = std::move(onPressed)] {
        if (cb) cb();
    });
    // The caller passes an unscaled width; it is scaled here like the height, and an absent one
    // stays absent.
    return box(button, width ? std::optional<double>(SizeExtension::wMax(*width)) : std::nullopt,
               SizeExtension::wMax(38), parent);
}

QWidget* ThemedButtons::powerButton(const QIcon& icon, std::function<void()> onPressed, QWidget* parent) {
    ButtonStyle style;
    style.background = Qt::transparent;
    style.circle = true;
    style.shadowColor = Qt::transparent;
    auto* button = new ElevatedButton(style);
    // The button has no text, so assistive technology needs this name to announce it.
    button->setAccessibleName(AppLocalizations::of().a11yPowerOff());
    button->setObjectName(QStringLiteral("powerButton"));
    button->setIcon(icon);
    const int side = px(SizeExtension::wMax(28));
    // The icon takes 70 percent of the side: a side of 28 gives 19.6, which QSize rounds to 20.
    button->setIconSize(QSize(side, side) * 0.7);
    QObject::connect(button, &QPushButton::clicked, button, [cb = std::move(onPressed)] {
        if (cb) cb();
    });
    return box(button, SizeExtension::wMax(28), SizeExtension::wMax(28), parent);
}

QWidget* ThemedButtons::circularSoundModeButton(const QIcon& icon, std::function<void()> onPressed,
                                                const CorvaneModel& record, QWidget* parent) {
    ButtonStyle style;
    style.background = QColor::fromRgba(0x40FFFFFF);
    style.circle = true;
    auto* button = new ElevatedButton(style);
    button->setObjectName(QStringLiteral("circularSoundModeButton"));
    button->setIcon(icon);
    const int side = px(SizeExtension::wMax(38));
    // A side of 38 gives 22.8, rounded to 23, which leaves a rim of the face visible around the
    // icon.
    button->setIconSize(QSize(side, side) * 0.6);
    // The picture is set with cover on, where themedButton leaves it off.
    if (DeviceFeatureConfig::isFeatureSupported(record, DeviceFeatureKind::duskmireTheme))
        button->setFaceImage(dkSoundModeButton.pixmap(), true);
    QObject::connect(button, &QPushButton::clicked, button, [cb = std::move(onPressed)] {
        if (cb) cb();
    });
    return box(button, SizeExtension::wMax(38), SizeExtension::wMax(38), parent);
}

TextStyle ThemedButtons::getThemedTextStyle(const CorvaneModel& record, const TextStyle& normal,
                                            const TextStyle& duskmire) {
    // Decided by currentTheme, while the face pictures above depend on the duskmireTheme feature;
    // a change to one test does not carry over to the other.
    return currentTheme(record) == AppTheme::dk ? duskmire : normal;
}

QColor ThemedButtons::getThemedIconColor(const CorvaneModel& record) {
    // Opaque black for the dk theme, otherwise white at about 90 percent (0xE6 is 230 of 255).
    return currentTheme(record) == AppTheme::dk ? QColor::fromRgba(0xFF000000) : QColor::fromRgba(0xE6FFFFFF);
}
