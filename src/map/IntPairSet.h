#pragma once
// Ordered sets of (x, y) integer pairs as saved map layers keep them (zone
// cells): a u32 count, then i32 x and i32 y per pair.
#include <cstdint>
#include <set>
#include <utility>

class Stream;

using IntPairSet = std::set<std::pair<std::int32_t, std::int32_t>>;

// Reads a set into out (only when read whole): false when short, when the
// count passes what the bytes left can hold, or when a pair lies outside
// 0 .. width - 1, 0 .. height - 1.
bool ReadIntPairSet(Stream& stream, std::int32_t width, std::int32_t height, IntPairSet& out);
void WriteIntPairSet(Stream& stream, const IntPairSet& pairs);
// The same without the bounds: for sets whose pairs are only compared and
// shifted (objective and plan areas); the count must fit the bytes left.
bool ReadAnyIntPairSet(Stream& stream, IntPairSet& out);
// Inserts every pair of from into into.
void MergeIntPairSet(IntPairSet& into, const IntPairSet& from);
