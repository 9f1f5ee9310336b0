#include "combat/Minefield.h"

#include <algorithm>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "combat/Explosion.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "platform/Random.h"
#include "turns/EventPosting.h"

Minefield::Minefield() : ForceElement(kMinefield), MinefieldIdEntry(this) {
    if (gBattle != nullptr) gBattle->AddMinefield(this);
}

// Mine contacts join with the soldiers' and vehicles' positions.
void Minefield::CheckContacts() {}
namespace {

struct MineClass {
    float totalWeight;  // kg
    float charge;
};
constexpr MineClass kMineClasses[3] = {{0.222f, 0.2f}, {6.06f, 5.45f}, {30.0f, 20.0f}};

}  // namespace

void Minefield::OnBlast(const Explosion& explosion) {
    if (MinesLeft() == 0) return;
    const float e = 0.5f * explosion.crater;
    const float d = std::max((explosion.point - position).Length(), 3.5f);
    if (!(d < 2.5f * e)) return;
    const float r = d / e;
    std::int32_t going[3] = {0, 0, 0};
    if (r <= 1.0f) {
        for (std::int32_t c = 0; c < 3; ++c) going[c] = mines[c];
    } else {
        const float q = 1.0f - (r - 1.0f) / 1.5f;
        const float p = q * q;
        for (std::int32_t c = 0; c < 3; ++c) {
            for (std::int32_t i = 0; i < mines[c]; ++i) {
                if (RandomUniform() < p) ++going[c];
            }
        }
    }
    for (std::int32_t c = 0; c < 3; ++c) mines[c] -= going[c];
    bool any = false;
    for (std::int32_t c = 0; c < 3; ++c) {
        for (std::int32_t i = 0; i < going[c]; ++i) {
            DetonateAtRandomSpot(c);
            any = true;
        }
    }
    if (any) CheckExhausted();
}

void Minefield::DetonateAtRandomSpot(std::int32_t mineClass) {
    Vector3 point = position;
    BattleMap* map = gBattle != nullptr ? gBattle->map : nullptr;
    for (std::int32_t attempt = 0; attempt < 50; ++attempt) {
        const float ux = RandomUniform();
        const float uy = RandomUniform();
        const float x = position.x + ux * 12.0f - 6.0f;
        const float y = position.y + uy * 12.0f - 6.0f;
        if (map == nullptr) break;
        if (map->locationGrid.At(CellOf(x), CellOf(y)) == location) {
            point = Vector3{x, y, map->HeightAt(x, y)};
            break;
        }
    }
    Detonate(mineClass, point, 2, false, 0);
}

void Minefield::Detonate(std::int32_t mineClass, const Vector3& point, std::int32_t bySide, bool check,
                         std::uint32_t source) {
    const MineClass& mine = kMineClasses[mineClass >= 0 && mineClass <= 2 ? mineClass : 0];
    Explosion(point, mine.totalWeight, mine.charge, true, false, 0, 2, 0, source);
    if (bySide != side && bySide != 2 && !known) {
        known = true;
        if (Battle::RecordsEvents()) PostMinefieldStateEvent(Id(), GameTimeNow());
    }
    if (check) CheckExhausted();
}

void Minefield::CheckExhausted() {
    if (state == kCleared) return;
    const std::int32_t left = MinesLeft();
    if (left >= 4) return;
    static constexpr float kSpentChance[4] = {1.0f, 0.33f, 0.1f, 0.02f};
    if (RandomUniform() < kSpentChance[left]) {
        state = kCleared;
        if (Battle::RecordsEvents()) PostMinefieldStateEvent(Id(), GameTimeNow());
    }
}

void Minefield::MoveTo(const Vector3& /*point*/, bool /*check*/) {}
