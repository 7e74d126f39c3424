/*
 * Reduces paintings to one shared palette of indices. The constructor counts the opaque colours in
 * a cube of 64 levels a side, then splits them into clusters until the free entries are used up,
 * and each cluster's mean becomes an entry. Reduce dithers each pixel to a cell of the same cube
 * and looks up the nearest entry, which Nearest remembers for later pixels and later paintings.
 */
#include "sample/art/Quantizer.h"

#include <algorithm>
#include <span>

namespace sample {
namespace {

constexpr int kLevelBits = 6;
constexpr int kTopLevel = (1 << kLevelBits) - 1;
constexpr uint32_t kCells = 1 << 3 * kLevelBits;
// Clusters fill the entries from 1 to kKeyIndex - 1; entry 0 keeps its initial value.
constexpr size_t kFreeEntries = kKeyIndex - 1;

constexpr int kDither[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// The offsets run from -0.70 to 0.70 of a level. A flat area at level 20.5 therefore comes out
// half as 20 and half as 21.
constexpr float kDitherLevels = 1.5F;

// This has to be asked before CellOf, which divides by the opacity.
bool IsOpaque(Paint paint) { return paint.opacity >= 0.5F; }

/// The cell of the colour cube. Pure white is kept for the palette's last entry, which a fade cannot dim.
uint32_t CellOf(Paint paint, float offset = 0) {
    uint32_t cell = 0;
    // Red goes in last and ends up in the lowest bits, so that Level finds red, green and blue as
    // channels 0, 1 and 2.
    for (const float channel : {paint.blue, paint.green, paint.red}) {
        const auto level = static_cast<int>(std::lround(channel / paint.opacity * kTopLevel + offset));
        // White is capped at level 62, which Widen turns into 251; 255 would need level 63.
        cell = cell << kLevelBits | std::clamp(level, 0, kTopLevel - 1);
    }
    return cell;
}

int Level(uint32_t cell, int channel) { return static_cast<int>(cell >> channel * kLevelBits) & kTopLevel; }

uint8_t Widen(double level) {
    const auto whole = static_cast<int>(std::lround(level));
    // Repeating the top two bits below spreads 0 to 63 over the whole of 0 to 255, and a shift
    // right by two gives the level back.
    return static_cast<uint8_t>(whole << 2 | whole >> 4);
}

struct Tally {
    uint32_t cell;
    double weight;
};

/// Colours that are to share one palette entry.
struct Cluster {
    explicit Cluster(std::span<Tally> members) : tallies(members) {
        for (int channel = 0; channel < 3; ++channel) {
            double weight = 0, sum = 0, squares = 0;
            for (const Tally& tally : tallies) {
                const int level = Level(tally.cell, channel);
                weight += tally.weight;
                sum += tally.weight * level;
                squares += tally.weight * level * level;
            }
            // The members must have some weight, so the paintings need at least one opaque pixel
            // between them.
            mean[channel] = sum / weight;
            // This is the weighted sum of squared distances from the mean: levels 10 and 20 with
            // weight 1 each give 500 - 30 * 15 = 50. As it is not divided by the weight, large
            // clusters are split sooner than small ones of equal width.
            if (const double spread = squares - sum * mean[channel]; spread > error) {
                error = spread;
                widest = channel;
            }
        }
    }

    std::span<Tally> tallies;
    std::array<double, 3> mean{};
    int widest = 0;
    double error = 0;  // Along the widest channel.
};

// With the exponent below, a cell with 100 times the pixels of another weighs only about 40 times
// as much.
std::vector<Tally> CountColours(const std::vector<const Painting*>& paintings) {
    std::vector<uint32_t> counts(kCells);
    for (const Painting* painting : paintings)
        for (int y = 0; y < painting->GetHeight(); ++y)
            for (int x = 0; x < painting->GetWidth(); ++x)
                if (const Paint paint = painting->At(x, y); IsOpaque(paint)) ++counts[CellOf(paint)];
    std::vector<Tally> tallies;
    // Less than proportional weight, or the sky would leave nothing for the flowers.
    for (uint32_t cell = 0; cell < kCells; ++cell)
        if (counts[cell] != 0) tallies.push_back({cell, std::pow(counts[cell], 0.8)});
    return tallies;
}

}  // namespace

Quantizer::Quantizer(const std::vector<const Painting*>& paintings) : nearest_(kCells) {
    constexpr double kOneColour = 1e-3;
    std::vector<Tally> tallies = CountColours(paintings);
    std::vector<Cluster> clusters = {Cluster(tallies)};
    while (clusters.size() < kFreeEntries) {
        Cluster& worst = *std::ranges::max_element(clusters, {}, &Cluster::error);
        // Rounding can leave a single colour with a tiny error, and such a cluster cannot be
        // split. Above the limit there are members on both sides of the mean, so neither half is
        // empty.
        if (worst.error < kOneColour) break;
        const std::span<Tally> members = worst.tallies;
        const auto upper = std::stable_partition(members.begin(), members.end(), [&](const Tally& tally) {
            return Level(tally.cell, worst.widest) < worst.mean[worst.widest];
        });
        // `worst` must be replaced before the new cluster is added, because emplace_back may move
        // the vector's elements and leave the reference dangling. Both halves remain views into
        // `tallies`, which the partition only reorders.
        worst = Cluster({members.begin(), upper});
        clusters.emplace_back(std::span(upper, members.end()));
    }
    std::ranges::transform(clusters, palette_.begin() + 1, [](const Cluster& cluster) {
        return platform::Color{Widen(cluster.mean[0]), Widen(cluster.mean[1]), Widen(cluster.mean[2])};
    });
    palette_[kKeyIndex] = StandardPalette()[kKeyIndex];
    palette_.back() = platform::kWhite;
}

uint8_t Quantizer::Nearest(uint32_t cell) {
    std::optional<uint8_t>& nearest = nearest_[cell];
    if (!nearest) {
        const platform::Color colour{Widen(Level(cell, 0)), Widen(Level(cell, 1)), Widen(Level(cell, 2))};
        // The search stops before the key, so an opaque pixel can never turn into a clear one.
        nearest = platform::FindNearest(std::span(palette_).first(kKeyIndex), colour);
    }
    return *nearest;
}

Picture Quantizer::Reduce(const Painting& painting) {
    Picture picture(painting.GetWidth(), painting.GetHeight(), kKeyIndex, palette_);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const float offset = ((kDither[y % 4][x % 4] + 0.5F) / 16 - 0.5F) * kDitherLevels;
            if (const Paint paint = painting.At(x, y); IsOpaque(paint))
                picture.At(x, y) = Nearest(CellOf(paint, offset));
        }
    }
    return picture;
}

}  // namespace sample
