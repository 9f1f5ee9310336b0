/*
 * Works on the terrain's layer weights in place, through a view of memory that the caller owns;
 * nothing is kept between calls. Painting, seam equalising and smoothing expect the planes to hold
 * plain weights, with the base layer implied as whatever is left of 255. ListBlockLayers then
 * finds which layers a block uses, and ConvertBlockWeights replaces that block's weights by
 * factors in the order of the list. RestoreBlockWeights undoes this only when given the same list
 * and the same number of texture units, because both decide how entries are grouped.
 * BlendEntryIsAlpha follows the same grouping.
 */
#include "map/BlendPlanes.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "map/MapBuildWorkers.h"

namespace {

constexpr std::int32_t kBlockSamples = 16;
// Planes at least this large are smoothed on several threads when offered.
constexpr std::size_t kThreadedSmoothingBytes = 262144;

bool IsView(const BlendPlanes& planes) {
    return planes.bytes != nullptr && planes.planeCount > 0 && planes.samplesX > 0 && planes.samplesY > 0;
}

// Expresses value as a fraction of total on the scale 0 to 255, rounded down: 50 of 200 gives 63.
// A total of 0, where none of the layers so far has weight, gives 0 instead of dividing by zero.
std::int32_t Divided(std::int32_t value, std::int32_t total) { return total != 0 ? value * 255 / total : 0; }

// One pass's five-sample means of rows top down to bottom, read from the
// planes' bytes `in` and written to the same places of `out` (which does not
// overlap them). Plain pointers and counts, so that nothing written can be
// taken for a count to be read again.
void SmoothRows(const std::uint8_t* in, std::uint8_t* out, std::int32_t planeCount, std::int32_t samplesX,
                std::int32_t samplesY, std::int32_t top, std::int32_t bottom) {
    const auto stride = static_cast<std::ptrdiff_t>(samplesX);
    const std::ptrdiff_t planeBytes = stride * samplesY;
    for (std::int32_t y = top; y >= bottom; --y) {
        // Rows and columns at the rim are left out, since the mean reads one sample to each side
        // and one row above and below.
        for (std::int32_t x = samplesX - 2; x >= 1; --x) {
            const std::ptrdiff_t at = y * stride + x;
            std::int32_t sum = 0;
            for (std::int32_t p = 0; p < planeCount; ++p) {
                const std::uint8_t* c = in + p * planeBytes + at;
                const std::int32_t mean = (c[0] + c[-1] + c[1] + c[stride] + c[-stride]) / 5;
                out[p * planeBytes + at] = static_cast<std::uint8_t>(mean);
                sum += mean;
            }
            // Each mean loses its fraction, so planes that should fill 255 can end just short of
            // it. Means of 127 and 126 add up to 253, and the first plane with weight becomes 129.
            // The byte cannot overflow, because it is at most sum before 255 - sum is added.
            if (sum >= 244 && sum <= 254) {
                for (std::int32_t p = 0; p < planeCount; ++p) {
                    std::uint8_t& o = out[p * planeBytes + at];
                    if (o == 0) continue;
                    o = static_cast<std::uint8_t>(o + 255 - sum);
                    break;
                }
            }
        }
    }
}

}  // namespace

void EqualiseBlockSeams(const BlendPlanes& planes) {
    if (!IsView(planes)) return;
    for (std::int32_t p = 0; p < planes.planeCount; ++p) {
        // Rows go before columns, so all four samples around a block corner end up equal: (16, 16)
        // first takes (16, 15), then the column step gives it (15, 16), which by then holds the
        // value of (15, 15).
        for (std::int32_t y = kBlockSamples; y < planes.samplesY; y += kBlockSamples) {
            for (std::int32_t x = 0; x < planes.samplesX; ++x) planes.At(p, x, y) = planes.At(p, x, y - 1);
        }
        for (std::int32_t x = kBlockSamples; x < planes.samplesX; x += kBlockSamples) {
            for (std::int32_t y = 0; y < planes.samplesY; ++y) planes.At(p, x, y) = planes.At(p, x - 1, y);
        }
    }
}

void SmoothBlendPlanes(const BlendPlanes& planes, int passes, std::int32_t threads) {
    if (!IsView(planes) || planes.samplesX < 3 || planes.samplesY < 3) return;
    const std::size_t total =
        static_cast<std::size_t>(planes.planeCount) * static_cast<std::size_t>(planes.samplesX) *
        static_cast<std::size_t>(planes.samplesY);
    // The copy starts as a full duplicate because SmoothRows never writes the rim; copying it back
    // after a pass would otherwise destroy the outer rows and columns.
    std::vector<std::uint8_t> copy(planes.bytes, planes.bytes + total);
    const BlendPlanes target{copy.data(), planes.planeCount, planes.samplesX, planes.samplesY};
    // A pass reads only the planes and writes only the copy, so its rows may
    // be worked in any order and on any thread. Range [begin, end) counts
    // interior rows from the top.
    const auto rows = [&planes, &target](std::size_t begin, std::size_t end) {
        // The range counts downwards from the highest interior row. With 17 rows, the range [0,
        // 15) gives top 15 and bottom 1, and adjoining ranges neither overlap nor leave a gap.
        const std::int32_t top = planes.samplesY - 2 - static_cast<std::int32_t>(begin);
        const std::int32_t bottom = planes.samplesY - 1 - static_cast<std::int32_t>(end);
        SmoothRows(planes.bytes, target.bytes, planes.planeCount, planes.samplesX, planes.samplesY, top, bottom);
    };
    const std::size_t interiorRows = static_cast<std::size_t>(planes.samplesY - 2);
    const std::size_t work = total / static_cast<std::size_t>(planes.samplesY) * interiorRows;
    const std::int32_t used = work >= kThreadedSmoothingBytes ? threads : 1;
    for (int pass = 0; pass < passes; ++pass) {
        ForEachRange(interiorRows, used, rows);
        // The result goes back only when the whole pass is finished, so the next pass reads
        // smoothed samples and never a mixture of old and new ones.
        std::copy(copy.begin(), copy.end(), planes.bytes);
    }
}

std::vector<std::uint32_t> ListBlockLayers(const BlendPlanes& planes, std::int32_t x0, std::int32_t y0) {
    if (!IsView(planes)) return {0};
    // Slot 0 stands for the base and slot p + 1 for plane p, so reading the slots in order yields
    // layer numbers already sorted.
    std::vector<bool> used(static_cast<std::size_t>(planes.planeCount) + 1, false);
    // The end is inclusive here, unlike in the conversion: the seventeenth row and column belong
    // to the next block, but a layer with weight only there must still be listed.
    const std::int32_t x1 = std::min(x0 + kBlockSamples, planes.samplesX - 1);
    const std::int32_t y1 = std::min(y0 + kBlockSamples, planes.samplesY - 1);
    for (std::int32_t y = std::max(y0, 0); y <= y1; ++y) {
        for (std::int32_t x = std::max(x0, 0); x <= x1; ++x) {
            std::int32_t sum = 0;
            for (std::int32_t p = 0; p < planes.planeCount; ++p) {
                const std::uint8_t w = planes.At(p, x, y);
                sum += w;
                if (w != 0) used[static_cast<std::size_t>(p) + 1] = true;
            }
            // Any sum other than 255 lists the base, including one above 255.
            if (255 - sum != 0) used[0] = true;
        }
    }
    std::vector<std::uint32_t> layers;
    for (std::size_t layer = 0; layer < used.size(); ++layer) {
        if (used[layer]) layers.push_back(static_cast<std::uint32_t>(layer));
    }
    return layers;
}

void ConvertBlockWeights(const BlendPlanes& planes, const std::vector<std::uint32_t>& layers, std::int32_t x0,
                         std::int32_t y0, std::int32_t textureUnits) {
    const auto n = static_cast<std::int32_t>(layers.size());
    if (!IsView(planes) || n < 2) return;
    // Entries 1 .. n - 1 name planes; one that does not (a layer list from a
    // damaged file) leaves the patch as it is.
    for (std::int32_t k = 1; k < n; ++k) {
        if (layers[k] < 1 || layers[k] > static_cast<std::uint32_t>(planes.planeCount)) return;
    }
    const std::int32_t x1 = std::min(x0 + kBlockSamples, planes.samplesX);
    const std::int32_t y1 = std::min(y0 + kBlockSamples, planes.samplesY);
    std::vector<std::int32_t> w(static_cast<std::size_t>(n), 0);
    for (std::int32_t y = std::max(y0, 0); y < y1; ++y) {
        for (std::int32_t x = std::max(x0, 0); x < x1; ++x) {
            std::int32_t others = 0;
            for (std::int32_t k = 1; k < n; ++k) {
                w[k] = planes.At(static_cast<std::int32_t>(layers[k]) - 1, x, y);
                others += w[k];
            }
            // This is the weight of the list's first entry, taken as the rest of 255 whichever
            // layer that entry names. Planes that add up to more than 255 leave it 0.
            const std::int32_t base = std::clamp(255 - others, 0, 255);
            // The running total grows with each group, so every factor is relative to the layers
            // up to its own. With four units, weights 55, 50, 60, 90 give 50 x 255 / 105 = 121,
            // then the pair gives 90 x 255 / 150 = 153 and 150 x 255 / 255 = 150.
            std::int32_t total = base + w[1];
            w[1] = Divided(w[1], total);
            std::int32_t k = 2;
            while (k < n) {
                if (textureUnits < 4 || k + 1 == n) {
                    total += w[k];
                    w[k] = Divided(w[k], total);
                    k += 1;
                } else {
                    const std::int32_t a = w[k];
                    const std::int32_t b = w[k + 1];
                    total += a + b;
                    w[k] = Divided(b, a + b);
                    w[k + 1] = Divided(a + b, total);
                    k += 2;
                }
            }
            // The planes now hold factors, so converting the same block a second time would
            // misread them as weights.
            for (std::int32_t q = 1; q < n; ++q) {
                planes.At(static_cast<std::int32_t>(layers[q]) - 1, x, y) = static_cast<std::uint8_t>(w[q]);
            }
        }
    }
}

void RestoreBlockWeights(const BlendPlanes& planes, const std::vector<std::uint32_t>& layers, std::int32_t x0,
                         std::int32_t y0, std::int32_t textureUnits) {
    const auto n = static_cast<std::int32_t>(layers.size());
    if (!IsView(planes) || n < 2) return;
    for (std::int32_t k = 1; k < n; ++k) {
        if (layers[k] < 1 || layers[k] > static_cast<std::uint32_t>(planes.planeCount)) return;
    }
    // The entries from 2 on as the conversion groups them: single alphas, or
    // with four units pairs (first entry, pair flag).
    std::vector<std::pair<std::int32_t, bool>> groups;
    for (std::int32_t k = 2; k < n;) {
        const bool pair = textureUnits >= 4 && k + 1 < n;
        groups.emplace_back(k, pair);
        k += pair ? 2 : 1;
    }
    // f x total / 255 rounded, within the total.
    const auto share = [](std::int32_t f, std::int32_t total) { return std::min((f * total + 127) / 255, total); };
    const std::int32_t x1 = std::min(x0 + kBlockSamples, planes.samplesX);
    const std::int32_t y1 = std::min(y0 + kBlockSamples, planes.samplesY);
    std::vector<std::int32_t> w(static_cast<std::size_t>(n), 0);
    const auto plane = [&](std::int32_t q) { return static_cast<std::int32_t>(layers[q]) - 1; };
    for (std::int32_t y = std::max(y0, 0); y < y1; ++y) {
        for (std::int32_t x = std::max(x0, 0); x < x1; ++x) {
            // Every weight of the list adds up to 255; each group took its
            // share of the total of the layers up to it.
            std::int32_t total = 255;
            // Groups are undone from last to first, because only the last one is a share of a
            // known total, 255. Factors 121, 153, 150 give both = 150 and upper = 90, so the pair
            // is 60 and 90; the 105 left over gives 50 for entry 1.
            for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
                const std::int32_t k = g->first;
                if (g->second) {
                    const std::int32_t both = share(planes.At(plane(k + 1), x, y), total);
                    const std::int32_t upper = share(planes.At(plane(k), x, y), both);
                    w[k] = both - upper;
                    w[k + 1] = upper;
                    total -= both;
                } else {
                    w[k] = share(planes.At(plane(k), x, y), total);
                    total -= w[k];
                }
            }
            w[1] = share(planes.At(plane(1), x, y), total);
            for (std::int32_t q = 1; q < n; ++q) planes.At(plane(q), x, y) = static_cast<std::uint8_t>(w[q]);
        }
    }
}

bool BlendEntryIsAlpha(std::int32_t q, std::int32_t n, std::int32_t textureUnits) {
    if (textureUnits < 4) return true;
    // Entry 1 is always a mix. In a list of five, entries 2 and 3 form a pair whose alpha is 3,
    // and entry 4 stands alone as an alpha.
    return q > 1 && (q % 2 == 1 || q == n - 1);
}

// The other planes keep their weights, so the sum at the sample may exceed 255 afterwards. Here
// and in BlendLayerIn the caller must keep x and y inside the planes.
void PaintFullWeight(const BlendPlanes& planes, std::int32_t layer, std::int32_t x, std::int32_t y) {
    if (planes.bytes == nullptr || layer < 1 || layer > planes.planeCount) return;
    planes.At(layer - 1, x, y) = 255;
}

void BlendLayerIn(const BlendPlanes& planes, std::int32_t m, float o, std::int32_t x, std::int32_t y) {
    if (planes.bytes == nullptr || m < 0 || m > planes.planeCount || o == 0.0f) return;
    const float t = 1.0f - o;
    if (m == 0) {
        for (std::int32_t p = 0; p < planes.planeCount; ++p) {
            std::uint8_t& b = planes.At(p, x, y);
            b = static_cast<std::uint8_t>(static_cast<float>(b) * t);
        }
        return;
    }
    const std::int32_t v = planes.At(m - 1, x, y);
    // Leaving at 255 also keeps the divisor 255 - v below from being zero.
    if (v >= 255) return;
    const auto w = static_cast<std::int32_t>(t * 255.0f);
    std::int32_t total = 0;
    for (std::int32_t p = 0; p < planes.planeCount; ++p) {
        if (p == m - 1) continue;
        std::uint8_t& b = planes.At(p, x, y);
        // Planes that already add up to more than 255 stay within a byte.
        b = static_cast<std::uint8_t>(std::min(static_cast<std::int32_t>(b) * w / (255 - v), 255));
        total += b;
    }
    // Taking the larger of total and w leaves the base its part. With v = 50, one other plane at
    // 100 and o = 0.5, w is 127, the other plane drops to 61 and this layer gets 128, so the base
    // keeps 66.
    planes.At(m - 1, x, y) = static_cast<std::uint8_t>(std::max(255 - std::max(total, w), 0));
}
