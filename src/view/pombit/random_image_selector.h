#pragma once
// Picks a still image at random, avoiding the one it returned last while the list has others (at most ten
// draws).
#include <optional>
#include <random>
#include <vector>

#include "gen/asset_gen_image.h"

class RandomImageSelector {
public:
    RandomImageSelector();
    // Over images (PombitImages::staticImages() by default); a list that is empty gives nothing.
    explicit RandomImageSelector(std::vector<AssetGenImage> images);

    std::optional<AssetGenImage> selectRandomImage();
    std::optional<AssetGenImage> lastImage() const { return _last; }
    int lastDrawCount() const { return _draws; }

private:
    std::vector<AssetGenImage> _images;
    std::mt19937 _random;
    std::optional<AssetGenImage> _last;
    int _draws = 0;
};
