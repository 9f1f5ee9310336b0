#pragma once
// The keys of WorldObject::Query, gathered from every subsystem that asks.
// An object answers true for the keys it knows and false for all others; a
// key with a value writes it to the caller's int.
enum WorldObjectQuery : int {
    kQueryPickable = 0,        // any object the pointer may pick
    kQueryOwnerSide = 1,       // out: the owner's side
    kQueryHeightClass = 2,     // out: height or exposure class (0 to 2)
    kQueryBuilding = 3,        // the object is a building
    kQueryWall = 4,            // the object is a wall piece (walls answer no other key)
    kQueryVehicle = 5,         // the object is a vehicle itself
    kQueryVehicleOrMarker = 6, // a vehicle, or the marker of a vehicle or of a unit riding in one
    kQueryElementMarker = 7,   // an icon object that carries a unit or vehicle
    kQueryPathSegment = 8,     // a segment of a unit's waypoint path
    kQueryEmptyMapObject = 9,  // an empty map object (a pick repeated without buildings)
};
