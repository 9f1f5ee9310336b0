#pragma once
// Where a stored map puts one decorative prop (an air conditioner, a bench, a
// street light...): the 8-byte record of the map section. The props
// themselves are the combat effects' objects, made from these records; the
// record lives here because the map section reader is its first reader.
#include <cstdint>
#include <vector>

class Stream;
class FlavorObject;

// Rows of the prop type table; a placement naming another kind is refused.
constexpr std::int32_t kFlavorTypeCount = 28;

struct FlavorPlacement {
    static constexpr std::uint32_t kRecordBytes = 8;

    std::uint8_t flag = 0;      // kept by the prop (non-zero reads as 1)
    std::uint8_t rotation = 0;  // in the angle steps of its kind
    std::uint8_t kind = 0;      // row of the prop types
    std::uint8_t variant = 0;
    std::int16_t x = 0;  // metres
    std::int16_t y = 0;
    // The prop made from the record while a map stands (not stored, not
    // owned).
    FlavorObject* object = nullptr;

    // False when the stream ran short (the record is then unchanged).
    bool Read(Stream& stream);
    void Write(Stream& stream) const;
};

// A u32 count and the records; false when the count passes the bytes left or
// a record is short (the list is then unchanged).
bool ReadFlavorPlacements(Stream& stream, std::vector<FlavorPlacement>& out);
void WriteFlavorPlacements(Stream& stream, const std::vector<FlavorPlacement>& list);
