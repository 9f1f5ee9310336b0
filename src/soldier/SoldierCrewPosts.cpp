// A soldier's post at his team's crew-served weapon: taking a crew position
// with the weapons it leaves in his hands, the holder readying the weapon,
// the walk to the post, the turn at it and the crew posture.
#include <cstdint>
#include <set>

#include "map/BattleMap.h"
#include "map/MapCell.h"
#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kNoCrewPosition = 99;
constexpr std::int32_t kHolderPosition = 0;
constexpr std::int32_t kTurnAction = 11;
constexpr std::int32_t kCrewPostureAction = 43;
// The follow-ups of the walk (take the post and the weapon up, or only
// the post) and of the turn (the crew posture).
constexpr std::int32_t kTakeUpOnArrival = 1;
constexpr std::int32_t kCrewPostureNext = 2;
constexpr std::int32_t kPostOnArrival = 3;
constexpr std::int32_t kNothingNext = 0;
// How near his post's point a man stands when he is at it, across the
// ground: one who stands free, and one who must stand on it.
constexpr float kFreeStanceReach = 1.5f;
constexpr float kExactReach = 0.05f;
constexpr std::int32_t kDugInTerrainType = 7;

// The map cell under a point (the map's cell rule), null off the map.
const MapCell* CellUnder(const Vector3& point) {
    if (gBattleMap == nullptr) return nullptr;
    const float x = point.x + 0.5f, y = point.y + 0.5f;
    if (!(x >= 0.0f && y >= 0.0f && x < 1.0e6f && y < 1.0e6f)) return nullptr;
    return gBattleMap->CellAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

}  // namespace

bool TerrainIsCrewPost(std::int32_t type) { return type == kDugInTerrainType; }

void Soldier::SetCrewPosition(std::int32_t position) {
    crewPosition = position;
    motionCommandRebuild = true;
    if (position == kNoCrewPosition || position == kHolderPosition) {
        if (weapons[0] == nullptr && weapons[1] != nullptr) SwapWeapons(true);
    } else if (weapons[0] != nullptr && weapons[1] == nullptr && !CheckCrewRole()) {
        SwapWeapons(true);
    }
    const bool keepsPatient =
        position == kNoCrewPosition || (position != kHolderPosition && CheckCrewRole());
    if (!keepsPatient) chosenCasualty = nullptr;
}

void Soldier::AssembleCrewWeapon(Team& crewTeam, bool orient) {
    DropVehicleWeapons();
    if (weapons[0] == nullptr || !weapons[0]->IsCrewServed()) {
        if (weapons[1] == nullptr || !weapons[1]->IsCrewServed()) return;
        SwapWeapons(true);
    }
    Weapon& weapon = *weapons[0];
    if (!weapon.IsAssembled()) {
        std::set<std::int32_t> kinds;
        weapon.CollectRequiredKinds(kinds);
        crewTeam.AttachRequiredEquipment(kinds, weapon);
    }
    if (orient) weapon.MountPlaceAtHolder();
    weapon.MountSetUp();
}

void Soldier::GoToCrewPosition(bool takeUp) {
    if (crewPosition == kNoCrewPosition || team == nullptr) return;
    const Weapon* weapon = team->GetFirstReadyWeapon();
    if (weapon == nullptr) return;
    Vector3 post;
    float facing = 0.0f;
    const bool freeStance = weapon->CrewPosition(crewPosition, post, facing, CachedLocation(), false);
    bool atPost = false;
    if (freeStance && crewPosition != kHolderPosition) {
        const MapCell* cell = CellUnder(post);
        atPost = cell != nullptr && TerrainIsCrewPost(cell->terrain);
    }
    if (!atPost) {
        const float reach = freeStance ? kFreeStanceReach : kExactReach;
        const float dx = post.x - position.x, dy = post.y - position.y;
        atPost = dx * dx + dy * dy <= reach * reach;
    }
    if (atPost) {
        TakeCrewPost(takeUp);
    } else {
        WalkToPoint(post, takeUp ? kTakeUpOnArrival : kPostOnArrival);
    }
}

void Soldier::TakeCrewPost(bool takeUp) {
    if (team == nullptr) return;
    const Weapon* weapon = team->GetFirstReadyWeapon();
    if (weapon == nullptr) return;
    if (crewPosition == kNoCrewPosition) {
        GoIdle();
        return;
    }
    Vector3 post;
    float facing = 0.0f;
    weapon->CrewPosition(crewPosition, post, facing, CachedLocation(), false);
    float turn = facing - Heading(true);
    WrapAnglePi(turn);
    CommandTurn(turn);
    SetAction(kTurnAction, kKeepPosture, takeUp ? kCrewPostureNext : kNothingNext);
}

void Soldier::AdoptCrewPosture() { SetAction(kCrewPostureAction, ChoosePosture()); }

std::int32_t Soldier::TeamCrewPosture() {
    constexpr std::int32_t kProne = 2;
    return team != nullptr ? team->CrewPosture() : kProne;
}

bool Soldier::CrewPositionRecord(bool* loader, float* sideOffset) {
    if (crewPosition == kNoCrewPosition || team == nullptr) return false;
    const Weapon* weapon = team->GetFirstReadyWeapon();
    if (weapon == nullptr) return false;
    const Weapon::CrewSlotRecord slot = weapon->CrewSlot(crewPosition);
    // Kind 0 ends the crew spot list: no post there.
    if (slot.kind == 0) return false;
    if (loader != nullptr) *loader = slot.operating;
    if (sideOffset != nullptr) *sideOffset = slot.sideOffset;
    return true;
}

bool Soldier::IsMountBusy() { return weapons[0] != nullptr && weapons[0]->IsMountBusy(); }
