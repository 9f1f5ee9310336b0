#pragma once
// Forces for the benchmarks that run a battle on a map: teams of nine
// soldiers round random points of the map and single vehicles, the sides
// alternating, from the program's random generator (seed it first). The
// battle owns what is made.
#include <algorithm>
#include <cstdint>

#include "BenchHills.h"
#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

inline void PlaceBenchForces(BattleMap& map, std::int32_t soldiers, std::int32_t vehicles) {
    const float size = map.width;
    for (std::int32_t made = 0; made < soldiers;) {
        auto* team = new Team;
        team->identity.side = (made / 9) % 2;
        const float x = BenchUniform() * size;
        const float y = BenchUniform() * size;
        team->SetActive(true);
        for (int i = 0; i < 9 && made < soldiers; ++i, ++made) {
            auto* soldier = new Soldier;
            soldier->side = team->identity.side;
            soldier->team = team;
            soldier->position.x = std::clamp(x + (BenchUniform() - 0.5f) * 20.0f, 1.0f, size - 1.0f);
            soldier->position.y = std::clamp(y + (BenchUniform() - 0.5f) * 20.0f, 1.0f, size - 1.0f);
            soldier->position.z = map.HeightAt(soldier->position.x, soldier->position.y);
            soldier->UpdateBounds();
            soldier->SetActive(true);
            team->members.push_back(soldier);
        }
    }
    for (std::int32_t i = 0; i < vehicles; ++i) {
        auto* vehicle = new Vehicle;
        vehicle->identity.side = i % 2;
        vehicle->position.x = BenchUniform() * size;
        vehicle->position.y = BenchUniform() * size;
        vehicle->position.z = map.HeightAt(vehicle->position.x, vehicle->position.y) + 1.2f;
        vehicle->UpdateBounds();
        gBattle->AddVehicle(vehicle);
    }
}
