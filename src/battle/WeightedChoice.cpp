/*
 * Gathers weights per value and draws one value in proportion to them.
 */
#include "battle/WeightedChoice.h"

#include "platform/Random.h"

void WeightedChoice::Add(std::int32_t value, float weight) {
    if (weight < 0.0f) return;
    for (Entry& entry : entries_) {
        if (entry.value == value) {
            entry.weight += weight;
            return;
        }
    }
    entries_.push_back(Entry{value, weight});
}

std::int32_t WeightedChoice::Pick() const {
    if (entries_.empty()) return 0;
    float sum = 0.0f;
    for (const Entry& entry : entries_) sum += entry.weight;
    if (sum > 0.0f) {
        const float u = RandomUniform();
        // Weights 1 and 3 with u = 0.5 start rest at 2, then 1, then -2: the second entry answers.
        // A weight of 0 cannot take rest below 0.
        float rest = sum * u;
        for (const Entry& entry : entries_) {
            rest -= entry.weight;
            if (rest < 0.0f) return entry.value;
        }
    }
    return entries_.back().value;
}
