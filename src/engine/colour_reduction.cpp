#include "rotaxis/engine/colour_reduction.h"

#include <algorithm>

namespace rotaxis {

using rotaxis::Picture;

namespace {

void SetColour(uint8_t* pixel, uint32_t colour) {
    pixel[0] = static_cast<uint8_t>(colour);        // blue
    pixel[1] = static_cast<uint8_t>(colour >> 8);   // green
    pixel[2] = static_cast<uint8_t>(colour >> 16);  // red
}

// Calls `run(colour, count)` for each run of equal pixels in a row: most of a
// drawing is long runs of its background.
template <typename Run>
void ForEachRun(const Picture& picture, int32_t y, Run&& run) {
    int32_t x = 0;
    while (x < picture.Width()) {
        const uint32_t colour = ColourAt(picture, x, y);
        int32_t end = x + 1;
        while (end < picture.Width() && ColourAt(picture, end, y) == colour) ++end;
        run(x, end, colour);
        x = end;
    }
}

int64_t SquaredDistance(uint32_t a, uint32_t b) {
    int64_t sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int64_t difference = int64_t{(a >> shift) & 0xFF} - int64_t{(b >> shift) & 0xFF};
        sum += difference * difference;
    }
    return sum;
}

// The colours in order of frequency: the first `always` of them, then each
// unless one already taken lies within `spread` (a squared distance) of it.
// Stops once more than a GIF holds are taken.
std::vector<uint32_t> TakeSpread(const std::vector<uint32_t>& byFrequency, size_t always, int64_t spread) {
    std::vector<uint32_t> taken(byFrequency.begin(), byFrequency.begin() + always);
    for (size_t i = always; i < byFrequency.size(); ++i) {
        const uint32_t colour = byFrequency[i];
        const bool covered = std::any_of(taken.begin(), taken.end(),
                                         [&](uint32_t other) { return SquaredDistance(colour, other) <= spread; });
        if (covered) continue;
        taken.push_back(colour);
        if (taken.size() > static_cast<size_t>(GifPalette::kMaxColours)) break;
    }
    return taken;
}

}  // namespace

void ColourReduction::Count(const Picture& picture) {
    for (int32_t y = 0; y < picture.Height(); ++y)
        ForEachRun(picture, y, [&](int32_t from, int32_t to, uint32_t colour) { counts_[colour] += to - from; });
}

GifPalette ColourReduction::ChoosePalette() {
    std::vector<std::pair<uint32_t, uint64_t>> counted(counts_.begin(), counts_.end());
    // Ties go by colour, so that the same pictures always give the same file.
    std::sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::vector<uint32_t> byFrequency;
    uint64_t pixels = 0;
    for (const auto& [colour, count] : counted) {
        byFrequency.push_back(colour);
        pixels += count;
    }
    // The drawing's own colours, each on a thousandth of the pixels or more,
    // are kept exactly, however close two of them are. Then the smallest
    // spread that leaves no more colours than a GIF holds: every colour left
    // out lies within it of one kept, whichever part of the colours the
    // shades crowd into.
    size_t always = 0;
    while (always < byFrequency.size() && always < static_cast<size_t>(GifPalette::kMaxColours) &&
           counted[always].second * 1000 >= pixels)
        ++always;
    int64_t tooSmall = -1, enough = 3 * 255 * 255;
    while (enough - tooSmall > 1) {
        const int64_t middle = tooSmall + (enough - tooSmall) / 2;
        if (TakeSpread(byFrequency, always, middle).size() <= static_cast<size_t>(GifPalette::kMaxColours))
            enough = middle;
        else
            tooSmall = middle;
    }
    chosen_ = TakeSpread(byFrequency, always, enough);
    nearest_.clear();
    GifPalette palette;
    for (const uint32_t colour : chosen_) {
        palette.Add(colour);
        nearest_.emplace(colour, colour);
    }
    return palette;
}

uint32_t ColourReduction::Nearest(uint32_t colour) {
    const auto known = nearest_.find(colour);
    if (known != nearest_.end()) return known->second;
    uint32_t best = chosen_.empty() ? colour : chosen_.front();
    int64_t bestDistance = SquaredDistance(colour, best);
    for (const uint32_t candidate : chosen_) {
        const int64_t distance = SquaredDistance(colour, candidate);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    nearest_.emplace(colour, best);
    return best;
}

void ColourReduction::Reduce(Picture& picture) {
    for (int32_t y = 0; y < picture.Height(); ++y) {
        uint8_t* row = picture.Row(y);
        ForEachRun(picture, y, [&](int32_t from, int32_t to, uint32_t colour) {
            const uint32_t shown = Nearest(colour);
            if (shown == colour) return;
            for (int32_t x = from; x < to; ++x) SetColour(row + 3 * static_cast<size_t>(x), shown);
        });
    }
}

}  // namespace rotaxis
