#pragma once
// The game events of building damage: a building's new damage state (69)
// and a side of one of its storeys broken open (70). Buildings are in the
// start-of-turn snapshot, so neither needs a record of the state before.
//
// Records come from saved battles, turn files and the network peer. The
// reader refuses a negative building index, an index beyond the battle's
// list of buildings (when a battle exists) and a damage state above 4;
// applying one changes nothing for a building the battle does not have or
// a storey or side that building does not have, so no record reaches
// outside the battle's lists or a building's storeys.
//
// Layouts after the type byte and the time header (4 bytes each):
//   69: i16 building index, u8 damage state, u8 storeys standing before
//   70: i16 building index, u8 storey, u8 side (0 to 3)
#include <cstdint>

#include "turns/GameEvent.h"

class Building;

// The common part: the building's index in the battle's list of all
// buildings.
class BuildingEvent : public GameEvent {
public:
    BuildingEvent(std::uint32_t time, std::int16_t building) : GameEvent(time), building(building) {}
    explicit BuildingEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The battle's building with the index, or null.
    Building* Target() const;

    std::int16_t building = 0;
};

class BuildingDamageEvent final : public BuildingEvent {
public:
    static constexpr int kType = 69;
    BuildingDamageEvent(std::uint32_t time, std::int16_t building, std::uint8_t state, std::uint8_t standing)
        : BuildingEvent(time, building), state(state), standing(standing) {}
    explicit BuildingDamageEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The building takes the state (rubble: it collapses).
    void Apply() override;

    std::uint8_t state = 0;
    std::uint8_t standing = 0;
};

class BuildingWallPartEvent final : public BuildingEvent {
public:
    static constexpr int kType = 70;
    BuildingWallPartEvent(std::uint32_t time, std::int16_t building, std::uint8_t storey, std::uint8_t side)
        : BuildingEvent(time, building), storey(storey), side(side) {}
    explicit BuildingWallPartEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The side breaks open.
    void Apply() override;

    std::uint8_t storey = 0;
    std::uint8_t side = 0;
};

// Post the events at the game time while the battle records events.
void PostBuildingDamage(const Building& building, std::int32_t state, std::int32_t standing);
void PostBuildingSideBroken(const Building& building, std::int32_t storey, std::int32_t side);
