#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "rotaxis/engine/gif_encoder.h"
#include "rotaxis/picture.h"

namespace rotaxis {

// Fits pictures with more colours than a GIF holds, as antialiased drawings
// have, into one palette for a whole animation. A drawing's own colours cover
// far more pixels than the shades along its edges, so the most frequent
// colours are kept exactly; the shades are thinned out evenly, and each one
// left out is shown as the nearest kept colour.
class ColourReduction {
public:
    // Counts the colours of one picture of the animation.
    void Count(const rotaxis::Picture& picture);
    // The colours kept, at most as many as a GIF holds: in order of
    // frequency, each unless a kept one lies within the smallest distance
    // that leaves few enough. From then on Reduce maps onto them.
    GifPalette ChoosePalette();
    // Replaces each colour of the picture by the nearest chosen one.
    void Reduce(rotaxis::Picture& picture);

private:
    uint32_t Nearest(uint32_t colour);

    std::unordered_map<uint32_t, uint64_t> counts_;
    std::vector<uint32_t> chosen_;
    std::unordered_map<uint32_t, uint32_t> nearest_;
};

}  // namespace rotaxis
