/*
 * Runs a field of three mine classes from its laying or its saved record until it is cleared, and
 * shows it by a sign. The counts in mines decide what contacts and blasts can set off, while state
 * picks the sign's texture. Both ways of going off pass through Detonate, and CheckExhausted may
 * then declare the field cleared. The field and its map location point at each other, so code that
 * changes one link has to change the other; CheckContacts looks for units at that location only.
 */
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
#include "combat/LaidObjects.h"
#include "combat/MinefieldKinds.h"
#include "gfx/TextureCache.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/MapLocation.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/StringTable.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "turns/EventPosting.h"
#include "unit/MovementModes.h"
#include "unit/Nationalities.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

Minefield::Minefield() : ForceElement(kMinefield), MinefieldIdEntry(this) {
    if (gBattle != nullptr) gBattle->AddMinefield(this);
}

// Unlike the default constructor, this one does not add the field to the battle, so ReadSaved can
// drop a half-read field without leaving a pointer in the battle's list.
Minefield::Minefield(FromRecord) : ForceElement(kMinefield) {}

namespace {

// A contact's speed (m/s) enters the chance as a power of v / 53.333332.
constexpr float kContactSpeedScale = 53.333332f;
constexpr float kSoldierContactBase = 0.025f;

// The map's location under (x, y), rounded to the nearest metre.
MapLocation* LocationUnder(float x, float y) {
    // Without a battle or map there is no location, and MoveTo then uses the bare point.
    if (gBattle == nullptr || gBattle->map == nullptr) return nullptr;
    return gBattle->map->locationGrid.At(CellOf(x), CellOf(y));
}

}  // namespace

Minefield::Minefield(std::int32_t fieldKind, std::int32_t side, std::int32_t nation, std::int32_t serviceBranch,
                     std::int32_t aiGroup)
    : Minefield() {
    identity.side = side;
    identity.nation = nation;
    identity.serviceBranch = serviceBranch;
    identity.reinforcementGroup = 0;
    identity.aiGroup = static_cast<std::int8_t>(aiGroup);
    // Force trees name kinds by number; one past the table lays the last.
    kind = std::clamp(fieldKind, 0, kKindCount - 1);
    const MinefieldKindInfo& row = kMinefieldKinds[static_cast<std::size_t>(kind)];
    const float apGrowth = RandomUniform();
    // Up to 30 % more mines than the row's base, fraction dropped: a base of 10 with a draw of 0.5
    // gives 11. The third class gets no such growth.
    mines[0] = static_cast<std::int32_t>(static_cast<float>(row.baseMines[0]) * (1.0f + 0.3f * apGrowth));
    const float atGrowth = RandomUniform();
    mines[1] = static_cast<std::int32_t>(static_cast<float>(row.baseMines[1]) * (1.0f + 0.3f * atGrowth));
    mines[2] = row.baseMines[2];
    FinishSetUp();
    // The bounds are set before the placing, which ends by updating them. The placing links no map
    // location; MoveTo does that.
    bounds.radius = 1.0f;
    boundsOffset = Vector3{0.0f, 0.0f, 1.0f};
    PlaceNearMapCorner(*this);
}

// Shared by new and saved fields. State and identity must be filled in first, since the sign's
// texture is chosen from the state and the field is then handed to its computer group.
void Minefield::FinishSetUp() {
    contactTimer.StartRandomPhase(kContactPeriodMs);
    sign.Load("mines sign", true);
    UpdateSignTexture();
    if (gBattle != nullptr) gBattle->AssignToAiGroup(this);
}

void MinefieldName(std::int32_t kind, std::string& out) {
    out = gEnvironment != nullptr ? gEnvironment->Strings().Lookup("minefield name", kind - 1) : std::string();
}

const char* Minefield::SignTextureName(std::int32_t fieldState) {
    switch (fieldState) {
        case kActive: return "mines active";
        case kMarked: return "mines marked";
        default: return "mines cleared";
    }
}

void Minefield::UpdateSignTexture() {
    sign.SetTexture(0, SignTextureName(state), kTextureGeneratedMipmaps);
}

void Minefield::MoveTo(float x, float y) {
    // The old location is released only while it still names this field; another field may have
    // taken it over since.
    if (location != nullptr && location->minefield == this) location->minefield = nullptr;
    location = LocationUnder(x, y);
    if (location != nullptr) location->minefield = this;
    Vector3 ground{x, y, 0.0f};
    if (location != nullptr) location->GroundPoint(ground, nullptr);
    // Scatters the sign by up to 1 m along each axis. The location stays the one found for the
    // asked point, and the height is read after the scatter so that the sign stands on the ground
    // where it ends up.
    const float dx = RandomUniform() * 2.0f - 1.0f;
    const float dy = RandomUniform() * 2.0f - 1.0f;
    position.x = ground.x + dx;
    position.y = ground.y + dy;
    position.z = LaidGroundHeight(position.x, position.y);
    UpdateBounds();
}

void Minefield::MoveToChecked(const Vector3& point, bool strict) {
    if (!strict) {
        MoveTo(point.x, point.y);
        return;
    }
    if (gBattle == nullptr || gBattle->map == nullptr) return;
    const BattleMap& map = *gBattle->map;
    // Written as a negated test so that a coordinate that is not a number fails it too. A refused
    // move leaves the field where it was, and the caller is not told.
    if (!(point.x >= 0.0f && point.x < map.width && point.y >= 0.0f && point.y < map.height)) return;
    if (gBattle->FindMinefieldAt(LocationUnder(point.x, point.y)) != nullptr) return;
    MoveTo(point.x, point.y);
}

void Minefield::WriteStateMessage(Stream& stream) const {
    const std::int32_t id = Id();
    stream.WriteI16(static_cast<std::int16_t>(id == -1 ? 0 : id));
    // One byte: effort flag, known flag, two bits of state and four zero bits to fill it. The
    // effort follows only when its flag is set, and ReadStateMessage relies on that.
    stream.WriteBits(clearingEffort > 0 ? 1u : 0u, 1);
    stream.WriteBits(known ? 1u : 0u, 1);
    stream.WriteBits(static_cast<std::uint32_t>(state), 2);
    stream.WriteBits(0, 4);
    stream.FlushBits();
    if (clearingEffort > 0) stream.WriteI32(clearingEffort);
    // The reader makes the same test, so both ends must agree on whether this is network play or
    // the stream falls out of step.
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
    // Two bits can carry values up to 3, so one past the last state has to be refused here.
    if (state > kCleared) return false;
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
    // The record is fully read by now, so a caller that does not apply it still finds the stream
    // at the next one. Up to this point only locals were filled, so a refusal leaves the field as
    // it was.
    if (!apply) return true;
    field->known = known;
    field->state = state;
    field->UpdateSignTexture();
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
    // The group is 1 + 1 + 2 + 2 + 4 + 7 + 7 = 24 bits, the three bytes ReadSaved loads. It limits
    // the first two mine classes to 127 each, the third to 3 and the kind to 15; a larger table
    // value would need wider fields on both sides.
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
    // Held by a unique_ptr, so each refusal below frees it.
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
    // The four bits of the kind reach 15, and the kind later indexes the kinds' table.
    if (field->kind >= kKindCount || field->state > kCleared) return nullptr;
    MapLocation* location = nullptr;
    if (gBattle != nullptr && gBattle->map != nullptr) {
        // The position is finite; the grid clamps what lies off the map.
        auto cell = [](float v) { return static_cast<std::int32_t>(std::clamp(v + 0.5f, -1.0e6f, 1.0e6f)); };
        // The clamp comes before the cast because converting a float outside the integer's range
        // is undefined.
        location = gBattle->map->locationGrid.At(cell(field->position.x), cell(field->position.y));
    }
    // A location holds one field, so a second record for it is refused.
    if (location != nullptr && location->minefield != nullptr) return nullptr;
    // Registering the id is the last step that can fail. The location is linked only after it, so
    // it never points at a field that is about to be freed.
    if (id != 0 && !field->RegisterStored(field.get(), id)) return nullptr;
    field->identity = identity;
    field->known = known;
    if (location != nullptr) {
        location->minefield = field.get();
        field->location = location;
    }
    field->FinishSetUp();
    // Ownership passes to the caller.
    return field.release();
}

// Gathers who stands at the field's location and rolls for each soldier and vehicle. The chance
// grows with speed and with the mines left, so a contact that stands still sets nothing off.
void Minefield::CheckContacts() {
    if (!contactTimer.IsDue() || MinesLeft() == 0) return;
    std::vector<Vehicle*> vehicles;
    std::vector<Soldier*> soldiers;
    // Men are looked for only while anti-personnel mines are left.
    if (gBattle != nullptr) {
        gBattle->CollectUnitsAtLocation(true, location, vehicles, mines[0] > 0 ? &soldiers : nullptr);
    }
    const std::uint32_t t = gEnvironment != nullptr ? gEnvironment->FrameStep() : 0;
    for (Soldier* soldier : soldiers) {
        // Speed is taken from the last frame's movement: 0.1 m in 50 ms is 2 m/s. A frame of no
        // time keeps the old velocity, which avoids a division by zero.
        if (t > 0) {
            soldier->velocity = (soldier->position - soldier->previousPosition) * (1000.0f / static_cast<float>(t));
        }
        float b = kSoldierContactBase;
        // In a marked field a careful unit shares the risk: with 10 men the base falls from 0.025
        // to 0.025 / 50 = 0.0005 for each.
        if (state == kMarked && IsCarefulMode(soldier->MoveMode(true))) {
            Unit* unit = soldier->CommandingUnit();
            const std::int32_t n = unit != nullptr ? unit->CountSoldiers(false) : 0;
            // A unit that counts nobody walks as one man would.
            b = kSoldierContactBase / (5.0f * static_cast<float>(std::max(n, 1)));
        }
        // Tested for each man, as one before him may have set off the last mine.
        if (mines[0] <= 0) continue;
        const float v = soldier->velocity.Length();
        // At 5.33 m/s the exponent is 0.1, so one mine gives 1 - 0.975^0.1, about 0.0025, and 40
        // mines about 0.1. The product may pass 1, which makes the contact certain.
        const float p = (1.0f - std::pow(1.0f - b, v / kContactSpeedScale)) * static_cast<float>(mines[0]);
        if (!(RandomUniform() < p)) continue;
        // The mine is taken off first, because Detonate goes on to CheckExhausted, which counts
        // those left.
        --mines[0];
        Detonate(0, soldier->position, soldier->side, true, 0);
        soldier->TakeWound(2);
    }
    for (Vehicle* vehicle : vehicles) {
        const float v = vehicle->velocity.Length();
        // One check per class: a class that is not set off this time waits
        // for the next check.
        for (std::int32_t c = 0; c < kMineClassCount; ++c) {
            if (mines[c] <= 0) continue;
            const float base = MineClassRow(c).vehicleContactBase;
            // The base is raised as it stands here, not as 1 - b as for soldiers, so a smaller
            // base means a greater risk.
            const float p = (1.0f - std::pow(base, v / kContactSpeedScale)) * static_cast<float>(mines[c]);
            if (!(RandomUniform() < p)) continue;
            --mines[c];
            Detonate(c, vehicle->position, vehicle->identity.side, true, vehicle->Id());
        }
    }
    contactTimer.Restart(true);
}

bool Minefield::AddClearingEffort(std::int32_t ms) {
    // Work on a kind that holds no mines counts five times: 1000 ms adds 5000.
    const bool holdsMines = kMinefieldKinds[static_cast<std::size_t>(std::clamp(kind, 0, kKindCount - 1))].holdsMines;
    // Clearing work is bounded by the steps that feed it; the sum holds at
    // the largest effort instead of wrapping.
    const std::int64_t add = holdsMines ? std::int64_t{ms} : std::int64_t{ms} * 5;
    clearingEffort = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{clearingEffort} + add, INT32_MIN, INT32_MAX));
    // Only an active field changes, so the event is posted once however long the work goes on. A
    // field with mines is merely marked: its mines stay and can still go off.
    if (state == kActive && clearingEffort >= kClearingEffortMs) {
        if (holdsMines) {
            state = kMarked;
        } else {
            state = kCleared;
            mines[0] = mines[1] = mines[2] = 0;
        }
        UpdateSignTexture();
        if (Battle::RecordsEvents()) PostMinefieldStateEvent(Id(), GameTimeNow());
    }
    // Also true for a field that was marked or cleared before this call.
    return state != kActive;
}

// Sets off all mines when the blast is within half its crater's size, none from 2.5 times that on,
// and a falling share between. With a crater of 8, e is 4 and the reach 10; at 7 m r is 1.75, q is
// 0.5 and each mine goes with chance 0.25.
void Minefield::OnBlast(const Explosion& explosion) {
    if (MinesLeft() == 0) return;
    const float e = 0.5f * explosion.crater;
    // The distance counts as at least 3.5 m, so even a blast right on the sign needs a crater
    // above 2.8 to set off anything.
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
    // All are taken off before the first explodes, so a blast that came back to this field
    // meanwhile would find only the remaining mines and none could go off twice.
    for (std::int32_t c = 0; c < 3; ++c) mines[c] -= going[c];
    bool any = false;
    for (std::int32_t c = 0; c < 3; ++c) {
        for (std::int32_t i = 0; i < going[c]; ++i) {
            DetonateAtRandomSpot(c);
            any = true;
        }
    }
    // Each call is a new roll for clearing the field, so it is made once for the whole blast and
    // the single detonations skip it.
    if (any) CheckExhausted();
}

void Minefield::DetonateAtRandomSpot(std::int32_t mineClass) {
    Vector3 point = position;
    BattleMap* map = gBattle != nullptr ? gBattle->map : nullptr;
    // Tries points up to 6 m away along each axis until one lies in the field's own location.
    // After 50 misses, or without a map, the mine goes off at the sign.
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
    // Side 2 stands for nobody, so a mine set off by a blast does not reveal the field.
    Detonate(mineClass, point, 2, false, 0);
}

void Minefield::Detonate(std::int32_t mineClass, const Vector3& point, std::int32_t bySide, bool check,
                         std::uint32_t source) {
    const MineClassInfo& mine = MineClassRow(mineClass);
    // The object is not kept; constructing it is what sets the explosion off.
    Explosion(point, mine.totalWeight, mine.charge, true, false, 0, 2, 0, source);
    // Only a contact from another side makes the field known; its own side's accidents do not.
    if (bySide != identity.side && bySide != 2 && !known) {
        known = true;
        if (Battle::RecordsEvents()) PostMinefieldStateEvent(Id(), GameTimeNow());
    }
    if (check) CheckExhausted();
}

void Minefield::CheckExhausted() {
    if (state == kCleared) return;
    const std::int32_t left = MinesLeft();
    // With four or more left there is no roll and no draw. Below that the count picks the chance,
    // so a cleared field may still hold up to three mines, and CheckContacts, which goes by the
    // counts, can set them off.
    if (left >= 4) return;
    if (RandomUniform() < kMinefieldSpentChances[static_cast<std::size_t>(left)]) {
        state = kCleared;
        UpdateSignTexture();
        if (Battle::RecordsEvents()) PostMinefieldStateEvent(Id(), GameTimeNow());
    }
}

// ---- showing ----

bool Minefield::IsVisible() { return IsLaidObjectVisible(*this, identity.side, known); }

void Minefield::Draw(float opacity) {
    // Reset first, so a field that is not shown does not keep the flag from an earlier frame.
    drawn = false;
    if (!IsVisible()) return;
    DrawLaidObject(*this, sign, IsMarkedElement(this), opacity);
}

bool Minefield::Query(std::int32_t key, std::int32_t* out) {
    // Key 0 is answered without writing to out; key 1 gives the side, and a null out merely asks
    // whether the key is known.
    if (key == 0) return true;
    if (key != 1) return false;
    if (out != nullptr) *out = identity.side;
    return true;
}

void Minefield::OnClick() {
    if (BattleHost* host = GetBattleHost()) host->ClickMinefield(this);
}

bool Minefield::IsSelected() {
    BattleHost* host = GetBattleHost();
    // Only the main selection counts here, whereas the marker in Draw also goes to elements marked
    // besides it.
    return host != nullptr && host->SelectedElement() == static_cast<ForceElement*>(this);
}
