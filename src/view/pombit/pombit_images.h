#pragma once
// The mascot's still images.
#include <vector>

#include "gen/asset_gen_image.h"

class PombitImages {
public:
    static const std::vector<AssetGenImage>& staticImages();
};
