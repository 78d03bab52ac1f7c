/*
 * Picks the device header's image for a volume or a battery level, then builds it as a widget in a
 * box scaled by wMax.
 */
#include "view/common/qor_widget.h"

#include "gen/assets.gen.h"
#include "view/util/size_extension.h"

AssetGenImage QorWidget::volumeIconAsset(int volume) {
    // The bounds are tested from high to low, so each test needs only its lower one: 10 gives two
    // waves, and 0 or a negative volume falls to the last line.
    if (volume > 10) return Assets::images.a014008VolumeIcon3;
    if (volume >= 6) return Assets::images.a014008VolumeIcon2;
    if (volume >= 1) return Assets::images.a014008VolumeIcon1;
    return Assets::images.a014008VolumeIconNon;
}

AssetGenImage QorWidget::batteryIconAsset(int level) {
    if (level == 255 || level > 70) return Assets::images.a018012BatteryPowered100percent;
    if (level <= 5) return Assets::images.a021012BatteryPowered5percent;
    // Reached only from 6 up, so 20 still gives the 20 % image and 21 the 70 % one.
    if (level <= 20) return Assets::images.a020012BatteryPowered20percent;
    return Assets::images.a019012BatteryPowered70percent;
}

QWidget* QorWidget::volumeIconImage(int volume, QWidget* parent) {
    const double s = SizeExtension::wMax(24);
    return volumeIconAsset(volume).image(s, s, std::nullopt, BoxFit::contain, Qt::AlignCenter, parent);
}

QWidget* QorWidget::batteryIconImage(int level, QWidget* parent) {
    return batteryIconAsset(level).image(SizeExtension::wMax(24), SizeExtension::wMax(43), std::nullopt,
                                         BoxFit::contain, Qt::AlignCenter, parent);
}
