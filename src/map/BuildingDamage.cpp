// A building's damage: blasts add to its damage sums and break walls, the
// sums take it through its damage states (the roof, then the upper storeys
// one at a time, then rubble), and each change tells the map, the battle and
// the sight cache what was lost. What the battle, the combat effects and the
// interface do about it goes through BuildingDamageHooks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/BuildingDamageHooks.h"
#include "map/BuildingTables.h"
#include "map/BuildingTypes.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "map/Terrain.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"

namespace {

constexpr float kDirectHitReach = 1.0f;   // metres from the footprint
constexpr float kBlastScale = 3.5f;
// Passed to RandomFactor, so equal blasts don't all do equal damage.
constexpr float kBlastSpread = 0.2f;
constexpr float kBlastMinimumRange = 3.0f;
constexpr float kNegligibleShare = 0.001f;  // of the strength
constexpr float kShakeScale = 0.05f;        // of the strength, per step's shake
// Link costs of a breached side's reopened passages.
constexpr std::int32_t kGroundBreachCost = 4000;
constexpr std::int32_t kUpperBreachCost = 1100;

// The base class has a protected destructor, so a plain instance of it can't be a global; this
// empty subclass can.
class NoBuildingDamageHooks final : public BuildingDamageHooks {};
NoBuildingDamageHooks gNoHooks;
// Not owned. The installed object must stay alive until it is replaced or null is set, which
// brings back gNoHooks.
BuildingDamageHooks* gHooks = nullptr;

// The range check must come first, as the layout indexes the table.
bool HasFacade(std::int32_t layout) { return IsWallLayout(layout) && kWallLayouts[layout].noFacade == 0; }

// Sight answers about buildings that were settled before now are stale.
void NoteBuildingsChanged() {
    // Only the time of the change is stamped. Without a battle or its sight cache there is nothing
    // to mark.
    LineOfSight* sight = gBattleQueries != nullptr ? gBattleQueries->Sight() : nullptr;
    if (sight != nullptr) sight->buildingsChangedAt = static_cast<std::int32_t>(Terrain::CurrentGameTime());
}

// The damage threshold of the first storey lost for buildings of three
// storeys or more (the top's share of the strength).
float TopShare(std::int32_t storeys) {
    if (storeys <= 3) return 0.333f;
    if (storeys == 4) return 0.25f;
    if (storeys == 5) return 0.2f;
    return 0.15f;
}

}  // namespace

// Callers fetch the hooks at the time of use and need no null check.
BuildingDamageHooks& GetBuildingDamageHooks() { return gHooks != nullptr ? *gHooks : gNoHooks; }
void SetBuildingDamageHooks(BuildingDamageHooks* hooks) { gHooks = hooks; }

// The height comes from z, and p.z is ignored. Each random draw has its own statement, which fixes
// the order in which the generator is used: lifetime, size, growth, velocity. Reordering them
// would change the results from a given seed.
void SpawnCollapseDust(const Vector3& p, float z, float size, float growth) {
    SmokePuff puff;
    puff.position = Vector3{p.x, p.y, z};
    puff.textureSlot = kSmokeDustSlot;
    const int life = RandomDraw();
    puff.lifeMs = 20000u + static_cast<std::uint32_t>(life % 10000);
    const float sizeFactor = RandomFactor(0.5f);
    puff.size = size * sizeFactor;
    const float growthFactor = RandomFactor(0.5f);
    puff.growth = growth * growthFactor;
    puff.drift = 1;
    const float vx = RandomUniform() - 0.5f;
    const float vy = RandomUniform() - 0.5f;
    const float vz = RandomUniform() - 0.5f;
    puff.velocity = Vector3{vx, vy, vz};
    puff.seenByBoth = true;
    GetBuildingDamageHooks().SpawnSmoke(puff);
}

// A direct hit breaks the nearest wall and adds nothing to the damage sums. Any other blast
// becomes a damage amount that goes to the whole building, to the nearest wall and, if high
// enough, to the upper and top sums; those sums then decide the damage state.
void Building::ApplyBlast(const Vector3& point, float charge, bool direct) {
    if (IsRubble()) return;
    const float g = footprintBox.DistanceTo(point);
    if (direct && g < kDirectHitReach) {
        // The negative amount tells DamageWall to break the side whatever damage it has taken.
        DamageWall(-1.0f, point);
        return;
    }
    BuildingDamageHooks& hooks = GetBuildingDamageHooks();
    const float pressure = hooks.BlastOverpressure(charge, g, kBlastMinimumRange);
    const float r = pressure * kBlastScale * RandomFactor(kBlastSpread);
    // The strength test guards the division, and the negated comparisons also reject values that
    // aren't numbers. At strength 1000, anything below 1 is dropped, including the zero that the
    // default hooks produce.
    if (!(strength > 0.0f) || !(r / strength >= kNegligibleShare)) return;

    const float h = storeyHeight;
    // The top of the storeys, without any roof level. For 4 storeys of 3 m on base 0 this is 12:
    // inside the footprint a blast from 11 up is a top hit, and one from 8 up is high, or from 5
    // up in state 2.
    const float t = h * static_cast<float>(storeyCount) + Base();
    const bool top = g == 0.0f && point.z >= t - 1.0f;
    const float reach = damageState == 2 ? 2.0f * h : h;
    const bool high = top || point.z >= t - reach - 1.0f;
    // Must be read before the damage state changes, because the event and the collapse want the
    // storeys that stood before this blast.
    const std::int32_t standing = VisibleStoreyCount();

    damage += r;
    DamageWall(r, point);
    if (high) upperDamage += r;
    if (top) topDamage += r;

    std::int32_t state = damageState;
    // With 4 storeys and strength 1000, top damage of 250 gives state 1, upper damage of 450 state
    // 2 and of 600 state 3, and total damage of 1000 gives rubble. Two storeys know only state 1,
    // at 400 top damage, before rubble; a single storey goes straight to rubble.
    if (damage >= strength) {
        state = kRubbleState;
    } else if (storeyCount == 2) {
        if (topDamage >= 0.4f * strength) state = 1;
    } else if (storeyCount >= 3) {
        if (upperDamage >= 0.6f * strength) {
            state = 3;
        } else if (upperDamage >= 0.45f * strength) {
            state = 2;
        } else if (topDamage >= TopShare(storeyCount) * strength) {
            state = 1;
        }
    }
    // A state is never lowered here. The bounds are still refreshed, since DamageWall may have
    // changed a side.
    if (state <= damageState) {
        RefreshBounds();
        return;
    }

    const std::int32_t old = damageState;
    damageState = state;
    // One event is posted for the final state, even when the loop below plays several steps.
    hooks.PostDamageState(*this, state, standing);
    if (state == kRubbleState) {
        Collapse(false, standing);
        return;
    }

    // The mean length of two adjacent sides, which scales the dust: sides of 8 and 12 give 10, and
    // a cloud of base size 17 in step 1.
    const float s = ((corners[1] - corners[0]).Length() + (corners[3] - corners[0]).Length()) * 0.5f;
    float shake = 0.0f;
    // A strong blast can skip states, so each one passed is played in turn. From 0 to 3 the shake
    // adds up to 0.6, which at strength 1000 reaches the hook as 30. Step 3 takes no further
    // level.
    for (std::int32_t step = old + 1; step <= state; ++step) {
        if (step == 1) {
            SpawnCollapseDust(position, t, 1.7f * s, 0.65f);
            LoseTopLevels(false);
            shake += 0.15f;
        } else if (step == 2) {
            SpawnCollapseDust(position, t - 0.5f * h, 2.2f * s, 0.9f);
            LoseTopLevels(true);
            shake += 0.3f;
            NoteBuildingsChanged();
        } else {
            SpawnCollapseDust(position, t - h, 1.7f * s, 0.65f);
            shake += 0.15f;
            NoteBuildingsChanged();
        }
    }
    if (shake != 0.0f) hooks.ShakeCameraForBlast(shake * kShakeScale * strength, point);
    RefreshBounds();
}

// A negative amount breaks the nearest side at once, zero or more only when its accumulated damage
// reaches the threshold. The layout must change before the exits are opened, and the event goes
// out last.
void Building::DamageWall(float amount, const Vector3& point) {
    std::int32_t storey = 0, side = 0;
    NearestSide(point, storey, side);
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size())) return;
    BuildingSide& s = storeys[static_cast<std::size_t>(storey)].sides[side];
    if (amount > 0.0f) s.sideExtra += amount;
    if (!HasFacade(s.layout)) return;
    if (amount >= 0.0f && s.sideExtra < SideBreakThreshold()) return;
    BreakSide(side, storey);
    OpenSideExits(storey, side);
    GetBuildingDamageHooks().PostSideBroken(*this, storey, side);
}

// Asks what DamageWall would ask for a point on the ground at x, y: whether the nearest side still
// has a facade to break. Nothing is changed.
bool Building::CanBreachAt(float x, float y) const {
    Vector3 point{x, y, Base()};
    if (gBattleMap != nullptr) gBattleMap->PlaceOnGround(point);
    std::int32_t storey = 0, side = 0;
    NearestSide(point, storey, side);
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size())) return false;
    return HasFacade(storeys[static_cast<std::size_t>(storey)].sides[side].layout);
}

// Half the strength, shared among the levels: 125 at strength 1000 with 4 levels. As levels are
// lost the share grows, to about 167 with 3.
float Building::SideBreakThreshold() const {
    return levelCount > 0 ? strength * 0.5f / static_cast<float>(levelCount) : strength * 0.5f;
}

// Changes the wall itself: layout, models and sight. Exits and links are left to OpenSideExits,
// which the event path doesn't call. The side comes before the storey in the arguments, unlike in
// OpenSideExits.
void Building::BreakSide(std::int32_t side, std::int32_t storey) {
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size()) || side < 0 || side > 3) return;
    BuildingSide& s = storeys[static_cast<std::size_t>(storey)].sides[side];
    s.layout = kRubbleHoleLayout;
    s.open = true;
    // The old models go before the hole's are assembled, and the new ones still need placing
    // afterwards.
    FreeSideModels(storey, side);
    AssembleSide(side, storey, true);
    PlaceModels();
    NoteBuildingsChanged();
}

void Building::OpenSideExits(std::int32_t storey, std::int32_t side) {
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size()) || side < 0 || side > 3) return;
    BuildingSide& s = storeys[static_cast<std::size_t>(storey)].sides[side];
    s.firingCells.clear();
    s.openingCells.clear();
    const bool ground = storey == 0;
    for (BuildingExit& exit : s.exits) {
        if (exit.kind != BuildingExit::kBlockedExit) continue;
        // Opened even if no link can be made yet. When the neighbour's wall breaks later, its own
        // call finds this exit open and makes the link, so the order of the two breaches doesn't
        // matter.
        OpenExit(exit);
        if (gBattleMap == nullptr || exit.location < 0) continue;
        std::vector<MapLocation>& locations = gBattleMap->locationGrid.locations;
        if (static_cast<std::size_t>(exit.location) >= locations.size()) continue;
        const MapLocation& there = locations[static_cast<std::size_t>(exit.location)];
        if (!there.IsStorey() || there.building == nullptr || there.building == this) continue;
        // A passage between two buildings needs an open exit at both ends.
        if (!there.building->HasOpenExitTo(there.StoreyIndex(), firstLocation + storey)) continue;
        gBattleMap->SetFootLink(static_cast<std::uint32_t>(firstLocation + storey),
                                static_cast<std::uint32_t>(exit.location),
                                ground ? kGroundBreachCost : kUpperBreachCost);
    }
    // Upper storeys only reopen exits they already had; a ground storey also gets new ones through
    // the hole, which are then marked in its grid and linked to the map.
    if (!ground) return;
    PlaceSideExits(storey, side, true, 0, true);
    if (BuildingCellGrid* grid = storeys[static_cast<std::size_t>(storey)].cells.get()) {
        MarkSideCells(*grid, storey, side);
    }
    if (gBattleMap != nullptr) LinkSideExits(storey, side);
}

// The quiet form sets the state, texture and ground rubble but tells no hook of the collapse and
// drops no pieces.
void Building::Collapse(bool quiet, std::int32_t standingStoreys) {
    if (damage < strength) damage = strength + 1.0f;
    damageState = kRubbleState;
    LoadRubbleTexture();
    if (!quiet) {
        // Piles from earlier damage go first; clearing after ScatterRubble would take the new ones
        // too.
        for (std::int32_t s = 0; s < static_cast<std::int32_t>(storeys.size()); ++s) ClearStoreyRubble(s);
        GetBuildingDamageHooks().OnBuildingCollapse(*this, levelCount);
        SpawnCollapsePieces(standingStoreys, true);
    }
    ScatterRubble(0);
}

// The highest storey lost stays as a rubble-strewn level until the next step clears it. With 4
// storeys and a roof level, the first step clears the roof and litters storey 3, leaving
// levelCount 3; the step down clears storey 3 and litters storey 2, leaving 2.
void Building::LoseTopLevels(bool stepDown) {
    if (!stepDown && levelCount > storeyCount) {
        --levelCount;
        DropLevel(true);
    } else if (stepDown) {
        DropLevel(true);
    }
    if (levelCount <= 0) return;
    --levelCount;
    DropLevel(false);
}

// Works on the level at index levelCount, so the caller lowers the count first.
void Building::DropLevel(bool clear) {
    if (levelCount < 0 || levelCount >= static_cast<std::int32_t>(storeys.size())) return;
    if (gBattleMap != nullptr) {
        // The sum is made in 64 bits so that it can't wrap before the range check.
        const std::int64_t at = static_cast<std::int64_t>(firstLocation) + levelCount;
        std::vector<MapLocation>& locations = gBattleMap->locationGrid.locations;
        if (at >= 0 && at < static_cast<std::int64_t>(locations.size())) {
            MapLocation& location = locations[static_cast<std::size_t>(at)];
            location.KeepOnlyLinkBelow(gBattleMap->locationGrid);
            GetBuildingDamageHooks().RemoveStoreyLocation(location, clear);
        }
    }
    if (clear) {
        ClearStoreyRubble(levelCount);
    } else {
        ScatterRubble(levelCount);
    }
}

void Building::ScatterRubble(std::int32_t storey) {
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size()) || !IsBuildingType(type)) return;
    const BuildingTypeRow& row = kBuildingTypes[type];
    std::int32_t n = 3 * row.width * row.depth;
    // Integer division: a 2 by 3 footprint gives 18, so 9 piles on the ground or 4 on an upper
    // storey.
    n = storey == 0 ? n / 2 : n / 4;
    BuildingDamageHooks& hooks = GetBuildingDamageHooks();
    std::vector<std::uint16_t>& ids = storeys[static_cast<std::size_t>(storey)].rubbleIds;
    for (std::int32_t i = 0; i < n; ++i) {
        Vector3 p{0.0f, 0.0f, 0.0f};
        footprintBox.RandomInteriorPointWithMargin(2.0f, p);
        if (gBattleMap != nullptr) {
            gBattleMap->PlaceOnGround(p);
        } else {
            p.z = Base();
        }
        p.z += static_cast<float>(storey) * storeyHeight;
        const std::int32_t id = hooks.AddRubble(p);
        // A failed pile is kept as 0, which ClearStoreyRubble skips.
        ids.push_back(static_cast<std::uint16_t>(id < 0 ? 0 : id));
    }
}

void Building::ClearStoreyRubble(std::int32_t storey) {
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size())) return;
    std::vector<std::uint16_t>& ids = storeys[static_cast<std::size_t>(storey)].rubbleIds;
    BuildingDamageHooks& hooks = GetBuildingDamageHooks();
    for (const std::uint16_t id : ids) {
        if (id != 0) hooks.RemoveRubble(id);
    }
    // Emptied so that a second call doesn't remove the same ids again.
    ids.clear();
}

// Builds a fresh record of falling walls from the sides' current models and replaces any earlier
// one. With dust, each wall also gets one puff.
void Building::SpawnCollapsePieces(std::int32_t standingStoreys, bool dust) {
    BuildingDamageHooks& hooks = GetBuildingDamageHooks();
    hooks.ReleaseBuildingTarget(*this);
    auto record = std::make_unique<BuildingCollapse>();
    record->time = Terrain::CurrentGameTime();
    const bool diagonal = IsBuildingType(type) && kBuildingTypes[type].diagonal != 0;
    // One storey above the standing ones is included, for its broken wall. With 2 of 4 standing,
    // storeys 0 and 1 drop their facades and storey 2 its rubble wall; with all 4 standing there
    // is no such extra.
    const std::int32_t last = std::min({standingStoreys + 1, storeyCount, static_cast<std::int32_t>(storeys.size())});
    for (std::int32_t d = 0; d < 4; ++d) {
        const Vector3& a = corners[d];
        const Vector3& b = corners[(d + 1) % 4];
        Vector3 mid = (a + b) * 0.5f;
        mid.z += 1.0f;
        const float l = (b - a).Length() * 0.5f;
        // Sides 0 to 3 face 270, 0, 90 and 180 degrees, each plus 45 on a diagonal building.
        const float degrees = (diagonal ? 45.0f : 0.0f) + static_cast<float>((d + 3) % 4) * 90.0f;
        Quaternion turn = Quaternion::Identity();
        // A heading turns counter-clockwise; FromAxisAngle turns clockwise.
        turn.FromAxisAngle(Vector3{0.0f, 0.0f, 1.0f}, -degrees * 3.14159265f / 180.0f);
        for (std::int32_t s = 0; s < last; ++s) {
            BuildingSide& side = storeys[static_cast<std::size_t>(s)].sides[d];
            CollapsePieceSpec spec;
            spec.halfLength = l;
            spec.storeyHeight = storeyHeight;
            // Borrowed from the side, which keeps ownership.
            spec.model = s >= standingStoreys ? side.rubbleWallModel.get() : side.facadeModel.get();
            spec.midpoint = mid;
            spec.storey = s;
            spec.rotation = turn;
            std::unique_ptr<CollapsePiece> piece = hooks.MakeCollapsePiece(spec);
            // Pieces that couldn't be made are left out, so the lists hold no nulls.
            if (piece != nullptr) record->sides[d].push_back(std::move(piece));
            if (!dust) continue;
            SmokePuff puff;
            // Between 10 and 90 percent along the side, which keeps the puff off the corners.
            const float along = 0.1f + 0.8f * RandomUniform();
            const Vector3 at = a + (b - a) * along;
            const float u = RandomUniform();
            puff.position = Vector3{at.x, at.y, Base() + (static_cast<float>(s) + u) * storeyHeight};
            const float u1 = RandomUniform();
            const float u2 = RandomUniform();
            const float u3 = RandomUniform();
            puff.velocity = Vector3{u1 * 2.0f - 1.0f, u2 * 2.0f - 1.0f, -0.5f - u3 * 2.5f};
            if (RandomDraw() % 2 == 0) {
                puff.textureSlot = kSmokeGraySlot;
            } else {
                // Drawn only when the first draw didn't choose gray, so the number of draws per
                // puff varies.
                puff.textureSlot = RandomDraw() % 2 == 0 ? kSmokeWhiteSlot : kSmokeDustSlot;
            }
            const int life = RandomDraw();
            puff.lifeMs = 8000u + static_cast<std::uint32_t>(life % 6000);
            const float sizeFactor = RandomFactor(0.5f);
            puff.size = 1.2f * l * sizeFactor;
            puff.drift = 3;
            const float growthFactor = RandomFactor(0.1f);
            puff.growth = 0.5f * growthFactor;
            puff.seenByBoth = true;
            hooks.SpawnSmoke(puff);
        }
    }
    collapsePieces = std::move(record);
    NoteBuildingsChanged();
}

// Applies a change of state received as an event. Damage sums, levels and rubble piles are not
// touched, and nothing is posted again. For rubble it starts the falling pieces without dust and
// marks the building collapsed in the battle queries. Values out of range are ignored.
void Building::ApplyDamageStateEvent(std::int32_t state, std::int32_t standingStoreys) {
    if (state < 0 || state > kRubbleState || standingStoreys < 0 || standingStoreys > storeyCount) return;
    damageState = state;
    if (state != kRubbleState) return;
    LoadRubbleTexture();
    SpawnCollapsePieces(standingStoreys, false);
    if (gBattleQueries != nullptr) gBattleQueries->SetBuildingCollapsed(this, true);
}

// Goes to BreakSide directly, so the wall changes without opening exits or posting another event.
void Building::ApplySideBrokenEvent(std::int32_t storey, std::int32_t side) {
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size()) || side < 0 || side > 3) return;
    BreakSide(side, storey);
}
