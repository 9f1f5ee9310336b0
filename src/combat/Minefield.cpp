#include "combat/Minefield.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/UnitIdentity.h"
#include "combat/Explosion.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/MapLocation.h"
#include "platform/Random.h"
#include "platform/Stream.h"
#include "turns/EventPosting.h"
#include "unit/Nationalities.h"

Minefield::Minefield() : ForceElement(kMinefield), MinefieldIdEntry(this) {
    if (gBattle != nullptr) gBattle->AddMinefield(this);
}

Minefield::Minefield(FromRecord) : ForceElement(kMinefield) {}

void Minefield::WriteStateMessage(Stream& stream) const {
    const std::int32_t id = Id();
    stream.WriteI16(static_cast<std::int16_t>(id == -1 ? 0 : id));
    stream.WriteBits(clearingEffort > 0 ? 1u : 0u, 1);
    stream.WriteBits(known ? 1u : 0u, 1);
    stream.WriteBits(static_cast<std::uint32_t>(state), 2);
    stream.WriteBits(0, 4);
    stream.FlushBits();
    if (clearingEffort > 0) stream.WriteI32(clearingEffort);
    if (!InNetworkPlay()) return;
    stream.WriteFloat(position.x);
    stream.WriteFloat(position.y);
    stream.WriteFloat(position.z);
}

bool Minefield::ReadStateMessage(Stream& stream, bool apply) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return false;
    Minefield* field = FindMinefieldById(id);
    if (field == nullptr || !stream.LoadBits(1)) return false;
    const bool hasEffort = stream.ReadBits(1) != 0;
    const bool known = stream.ReadBits(1) != 0;
    const std::int32_t state = static_cast<std::int32_t>(stream.ReadBits(2));
    std::int32_t effort = 0;
    if (hasEffort && !stream.ReadI32(effort)) return false;
    const bool network = InNetworkPlay();
    Vector3 at;
    if (network) {
        if (!stream.ReadFloat(at.x) || !stream.ReadFloat(at.y) || !stream.ReadFloat(at.z) || !std::isfinite(at.x) ||
            !std::isfinite(at.y) || !std::isfinite(at.z)) {
            return false;
        }
    }
    if (!apply) return true;
    field->known = known;
    field->state = state;
    if (hasEffort) field->clearingEffort = effort;
    if (network) {
        field->position = at;
        field->UpdateBounds();
    }
    return true;
}

void Minefield::Write(Stream& stream) const {
    ForceElement::Write(stream);
    WorldObject::WriteState(stream);
    stream.WriteBits(clearingEffort > 0 ? 1u : 0u, 1);
    stream.WriteBits(known ? 1u : 0u, 1);
    stream.WriteBits(static_cast<std::uint32_t>(state), 2);
    stream.WriteBits(static_cast<std::uint32_t>(mines[2]), 2);
    stream.WriteBits(static_cast<std::uint32_t>(kind), 4);
    stream.WriteBits(static_cast<std::uint32_t>(mines[0]), 7);
    stream.WriteBits(static_cast<std::uint32_t>(mines[1]), 7);
    stream.FlushBits();
    const std::int32_t id = Id();
    stream.WriteI16(static_cast<std::int16_t>(id == -1 ? 0 : id));
    if (clearingEffort > 0) stream.WriteI32(clearingEffort);
}

Minefield* Minefield::ReadSaved(Stream& stream, std::int32_t fileVersion) {
    UnitIdentity identity;
    if (!identity.Read(stream, fileVersion, kNationalityCount)) return nullptr;
    std::unique_ptr<Minefield> field(new Minefield(FromRecord{}));
    if (!field->WorldObject::ReadState(stream) || !stream.LoadBits(3)) return nullptr;
    const bool effort = stream.ReadBits(1) != 0;
    const bool known = stream.ReadBits(1) != 0;
    field->state = static_cast<std::int32_t>(stream.ReadBits(2));
    field->mines[2] = static_cast<std::int32_t>(stream.ReadBits(2));
    field->kind = static_cast<std::int32_t>(stream.ReadBits(4));
    field->mines[0] = static_cast<std::int32_t>(stream.ReadBits(7));
    field->mines[1] = static_cast<std::int32_t>(stream.ReadBits(7));
    std::int16_t id = 0;
    if (!stream.ReadI16(id) || (effort && !stream.ReadI32(field->clearingEffort))) return nullptr;
    if (field->kind >= kKindCount) return nullptr;
    MapLocation* location = nullptr;
    if (gBattle != nullptr && gBattle->map != nullptr) {
        // The position is finite; the grid clamps what lies off the map.
        auto cell = [](float v) { return static_cast<std::int32_t>(std::clamp(v + 0.5f, -1.0e6f, 1.0e6f)); };
        location = gBattle->map->locationGrid.At(cell(field->position.x), cell(field->position.y));
    }
    if (location != nullptr && location->minefield != nullptr) return nullptr;
    if (id != 0 && !field->RegisterStored(field.get(), id)) return nullptr;
    field->identity = identity;
    field->known = known;
    if (location != nullptr) {
        location->minefield = field.get();
        field->location = location;
    }
    return field.release();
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
    if (bySide != identity.side && bySide != 2 && !known) {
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
