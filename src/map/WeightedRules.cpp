/*
 * Spreads products of weights over an output array through a lookup table of output indexes, and
 * reduces weights to a single average. The table is flat with the last input varying fastest, and
 * must hold one entry for each combination of inputs. Results are added to out, so the caller
 * clears it when a fresh sum is wanted.
 */
#include "map/WeightedRules.h"

#include <cstddef>
#include <span>

namespace {

// A table entry outside out, such as -1, drops its product.
void AddAt(std::span<float> out, int entry, float value) {
    if (entry >= 0 && std::size_t(entry) < out.size()) out[std::size_t(entry)] += value;
}

}  // namespace

// With a = {0.25, 0.75}, b = {0.5, 0.5} and table {0, 1, 1, 2}, out gains 0.125, 0.5 and 0.375.
void ScatterAddWeighted(std::span<const int> table, std::span<const float> a, std::span<const float> b,
                        std::span<float> out) {
    std::size_t row = 0;
    for (std::size_t i = 0; i < a.size(); ++i, row += b.size()) {
        // Written as a negated test so that a NaN weight is skipped too; row still advances in the
        // loop header.
        if (!(a[i] > 0.0f)) continue;
        for (std::size_t j = 0; j < b.size(); ++j) AddAt(out, table[row + j], a[i] * b[j]);
    }
}

void ScatterAddWeighted3(std::span<const int> table, std::span<const float> a, std::span<const float> b,
                         std::span<const float> c, std::span<float> out) {
    const std::size_t block = b.size() * c.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i] > 0.0f)) continue;
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (!(b[j] > 0.0f)) continue;
            const std::size_t row = i * block + j * c.size();
            const float ab = a[i] * b[j];
            for (std::size_t k = 0; k < c.size(); ++k) AddAt(out, table[row + k], ab * c[k]);
        }
    }
}

void ScatterAddWeighted4(std::span<const int> table, std::span<const float> a, std::span<const float> b,
                         std::span<const float> c, std::span<const float> d, std::span<float> out) {
    const std::size_t blockC = c.size() * d.size();
    const std::size_t blockB = b.size() * blockC;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i] > 0.0f)) continue;
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (!(b[j] > 0.0f)) continue;
            const float ab = a[i] * b[j];
            for (std::size_t k = 0; k < c.size(); ++k) {
                if (!(c[k] > 0.0f)) continue;
                // For sizes 2, 3, 4 and 5, the last row starts at 60 + 40 + 15 = 115.
                const std::size_t row = i * blockB + j * blockC + k * d.size();
                const float abc = ab * c[k];
                for (std::size_t l = 0; l < d.size(); ++l) AddAt(out, table[row + l], abc * d[l]);
            }
        }
    }
}

// Extra entries in the longer span are ignored. Weights {1, 3} on values {10, 20} give 70 / 4 =
// 17.5; empty input gives 0.
float WeightedMean(std::span<const float> w, std::span<const float> v) {
    float sum = 0.0f;
    float products = 0.0f;
    const std::size_t n = w.size() < v.size() ? w.size() : v.size();
    for (std::size_t i = 0; i < n; ++i) {
        sum += w[i];
        products += w[i] * v[i];
    }
    return sum > 0.0f ? products / sum : products;
}

// The mean index: {0, 1, 3} gives 7 / 4 = 1.75.
float DistributionCentroid(std::span<const float> w) {
    float sum = 0.0f;
    float moments = 0.0f;
    for (std::size_t i = 0; i < w.size(); ++i) {
        sum += w[i];
        moments += float(i) * w[i];
    }
    return sum > 0.0f ? moments / sum : moments;
}
