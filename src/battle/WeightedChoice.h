#pragma once
// A weighted draw among a few integer values: the attribute rolls of soldiers
// and units, the choice of a gun from a weapon set and the component a blast
// strikes all fill one and pick once. Entries keep their insertion order, so
// the same additions and the same generator state pick the same value.
#include <cstdint>
#include <vector>

class WeightedChoice {
public:
    // A negative weight is ignored; a value already present gets the weight
    // added; otherwise (a weight of 0 too) a new entry is appended.
    void Add(std::int32_t value, float weight);
    // One uniform value (two draws of the generator) times the sum of the
    // weights is walked through the entries in order, subtracting each
    // weight: the first entry that takes it below 0 answers. When the sum is
    // not above 0 (nothing is drawn then), or the walk finds no entry, the
    // last entry answers. Callers always add an entry first; an empty list
    // answers 0.
    std::int32_t Pick() const;
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::int32_t value;
        float weight;
    };
    std::vector<Entry> entries_;
};
