/*
 * Supplies the mascot's still images from one list, built on first use.
 */
#include "view/pombit/pombit_images.h"

#include "gen/assets.gen.h"

const std::vector<AssetGenImage>& PombitImages::staticImages() {
    static const std::vector<AssetGenImage> images{Assets::images.a804001Pombit};
    return images;
}
