#pragma once
// The volume and battery images of the device header.
#include "gen/asset_gen_image.h"

class QWidget;

class QorWidget {
public:
    // Above 10: three waves; 6..10: two; 1..5: one; below 1: muted.
    static AssetGenImage volumeIconAsset(int volume);
    // 255 (powered) or above 70: full; 21..70: 70 %; 6..20: 20 %; up to 5: 5 %.
    static AssetGenImage batteryIconAsset(int level);
    // wMax(24) by wMax(24).
    static QWidget* volumeIconImage(int volume, QWidget* parent = nullptr);
    // wMax(24) by wMax(43).
    static QWidget* batteryIconImage(int level, QWidget* parent = nullptr);
};
