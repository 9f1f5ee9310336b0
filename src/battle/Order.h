#pragma once
// An order as an order-taker holds it: the kind (a row of kOrderKinds, 0 no
// order), the Waypoint that moving kinds carry as their parameters, the id
// of the unit that gave it and one further word carried unchanged.
//
// Stored form (saved battles, snapshots, state messages): the kind as an i8;
// for a kind other than 0 the issuer as an i16, the argument as an i32 and,
// when the kind's row has a waypoint, the Waypoint record. Kind 0 is the
// single byte 0.
//
// Orders come from other players' files and from the network peer: Read
// refuses a record cut short or naming a kind outside the table (a kind the
// table does not have would index past it), and changes nothing then.
#include <cstdint>

#include "battle/Waypoint.h"

class Stream;

struct Order {
    Order() = default;
    // The order a squad gives when it moves a team to a map location: the
    // waypoint names the location, with no flags, no pause and no facing
    // unless facing is not exactly -1 (then its fire order faces it).
    Order(std::int32_t orderKind, std::int32_t locationIndex, float facing);

    void Write(Stream& stream) const;
    bool Read(Stream& stream, std::int32_t version);
    // The waypoint's ids to objects, for the kinds that carry a waypoint
    // (kind 0 and the bare kind 22 are left alone).
    void ResolveIds();

    std::int32_t kind = 0;
    Waypoint parameters;
    // The id of the unit that gave the order (0 none).
    std::int32_t issuer = 0;
    std::int32_t argument = 0;
};
