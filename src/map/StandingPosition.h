#pragma once
// One place to stand in a location (a 1 m cell, or an interior cell of a
// storey), its score against a threat and who holds it, and its saved form
// inside the units' position lists:
//
//   i16 x, i16 y, i32 score, i16 occupant id, then only for an occupant id
//   of 0 or more one byte slot (10 or 11 bytes)
//
// Position lists come from saved battles and turn files of the other
// player: a record cut short is refused and changes nothing.
#include <cstdint>

class Stream;

// The standing value of a map cell: -100 where no one stands (ground that
// is not standable, a blocking cover class); else by its obstacle distance
// e, 26 for 0, 2e for 1 and 2, 2e + 10 from 3.
struct MapCell;
std::int32_t CellStandingValue(const MapCell& cell);

struct StandingPosition {
    static constexpr std::int32_t kUnusable = -1000;
    static constexpr std::int32_t kShortestRecord = 10;

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t score = 0;  // higher is better
    std::int32_t occupant = -1;  // id of who holds it, -1 none
    std::int32_t slot = 0;
    // The occupant once resolved after loading; -1 until then.
    std::int32_t occupantReference = -1;

    // False (this unchanged) when the record is cut short.
    bool Read(Stream& stream);
    void Write(Stream& stream) const;
};
