/*
 * Draws an index uniformly and keeps the result as the one to avoid next time.
 */
#include "view/pombit/random_image_selector.h"

#include "view/pombit/pombit_images.h"

RandomImageSelector::RandomImageSelector() : RandomImageSelector(PombitImages::staticImages()) {}

RandomImageSelector::RandomImageSelector(std::vector<AssetGenImage> images)
    : _images(std::move(images)), _random(std::random_device{}()) {}

std::optional<AssetGenImage> RandomImageSelector::selectRandomImage() {
    _draws = 0;
    if (_images.empty()) return std::nullopt;
    std::uniform_int_distribution<size_t> pick(0, _images.size() - 1);
    size_t i = pick(_random);
    _draws = 1;
    // With one image the size test ends the loop at once, so that image repeats; a tenth draw is
    // kept even if equal.
    while (_last && _images[i] == *_last && _images.size() > 1 && _draws < 10) {
        i = pick(_random);
        ++_draws;
    }
    _last = _images[i];
    return _last;
}
