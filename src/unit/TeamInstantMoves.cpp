// A team put down at once (deployment, the editor's preview, turning a
// standing team), and the two small route helpers of the team update:
// measuring a finished walk and following a man to his firing spot.
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/FireOrder.h"
#include "battle/Waypoint.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapLocation.h"
#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

constexpr std::int32_t kFollowOrderKind = 3;
// Long enough for a mount to reach any pose in one update.
constexpr std::uint32_t kSnapMs = 999999;
constexpr float kDegreesToRadians = kPi / 180.0f;

// Crew-served and team weapons both turn their bearer by the angle of his post.
bool IsCrewWeapon(const Weapon* weapon) {
    return weapon != nullptr && (weapon->IsCrewServed() || weapon->IsTeamWeapon());
}

// The heading a member takes for the facing: a man with a crew-served
// weapon turns by his crew post's angle so that the weapon faces it.
float MemberHeading(const Soldier& member, float facing) {
    const Weapon* weapon = member.AnyWeapon();
    // The man's second weapon entry is tried only when the first choice is not such a weapon; if
    // neither is, he simply takes the facing.
    if (!IsCrewWeapon(weapon)) weapon = member.weapons[1];
    if (!IsCrewWeapon(weapon)) return facing;
    // The post's angle is in degrees, the headings in radians. A facing of 6.0 with a post at 90
    // degrees gives about 7.57, which wraps to about 1.29.
    float heading = facing + weapon->CrewSlot(member.crewPosition).facingDegrees * kDegreesToRadians;
    WrapAngleTwoPi(heading);
    return heading;
}

}  // namespace

// Places the men without walking: settles the crew and weapon, finds the location under the point,
// gives out spots there and writes the positions directly. A negative newFacing means that no
// facing was asked for.
void Team::ExecuteMove(const Vector3& at, float newFacing, bool force) {
    if (members.empty()) return;
    if (gBattle == nullptr || gBattleMap == nullptr) {
        // No map to spread over: the men stand at the point.
        for (Soldier* member : members) {
            if (member == nullptr) continue;
            member->position = at;
            member->UpdateBounds();
            if (newFacing >= 0.0f) member->SetHeading(newFacing);
        }
        if (newFacing >= 0.0f) facing = newFacing;
        return;
    }
    Vector3 point = at;
    gBattleMap->ClampToInterior(point.x, point.y);
    if (gBattle->PhaseStage() != 0 && squad == nullptr && GetVehicleOf(nullptr) != nullptr) Rally();
    std::vector<Soldier*> crew;
    // Called for the crew posts it sets, which MemberHeading reads further down; the list itself
    // is not used. It must run before the packing, which clears the posts again when it takes down
    // a portable weapon.
    AssignCrew(crew, true);
    PackUpHeavyWeapon(true, true);

    MapLocation* location = nullptr;
    // A building at the point goes before the map grid, and the point's height selects the
    // location inside it.
    if (Building* building = gBattle->BuildingAt(point, false)) location = building->LocationAtHeight(point.z);
    if (location == nullptr) {
        // Adding a half rounds to the nearest cell: 12.6 becomes 13, where a plain cast would give
        // 12.
        location = gBattleMap->locationGrid.At(static_cast<std::int32_t>(point.x + 0.5f),
                                               static_cast<std::int32_t>(point.y + 0.5f));
    }
    if (location == nullptr) return;
    std::int32_t destination = static_cast<std::int32_t>(location->index);

    float heading = newFacing;
    // The leader's heading only helps to choose the location. It is not stored as the team's
    // facing.
    if (heading < 0.0f) {
        const Soldier* leader = GetSoldierLeader();
        heading = leader != nullptr ? leader->Heading(false) : 0.0f;
    }
    ChooseSquadLocation(destination, heading, false, false);

    // The destination is on the route only while the spots are given out, and is popped at the
    // end. A return added in between would leave it there.
    route.push_back(destination);
    if (newFacing >= 0.0f) {
        endFacing = newFacing;
        facing = newFacing;
    }
    AssignSpots(false, force, nullptr, false);

    for (std::size_t k = 0; k < members.size(); ++k) {
        Soldier* member = members[k];
        if (member == nullptr) continue;
        member->Stop();
        // Spots belong to members by index, so empty member entries still use up a number. A man
        // beyond the last spot is stopped and turned where he stands.
        if (k < memberSpots.size()) {
            const TeamSpot& spot = memberSpots[k];
            // Inside a building the spot holds the building's own cells, which are converted to
            // map coordinates, and the height comes from the point. Outside, x and y are map
            // coordinates already and the ground gives the height.
            Building* building = spot.building >= 0 ? gBattle->BuildingByIndex(spot.building) : nullptr;
            if (building != nullptr) {
                float x = 0.0f;
                float y = 0.0f;
                building->CellToWorld(spot.x, spot.y, x, y);
                member->position = Vector3(x, y, point.z);
            } else {
                const auto x = static_cast<float>(spot.x);
                const auto y = static_cast<float>(spot.y);
                member->position = Vector3(x, y, gBattleMap->HeightAt(x, y));
            }
        }
        member->UpdateBounds();
        // An endFacing of -1 means none, and the men then keep their headings.
        if (endFacing != -1.0f) member->SetHeading(MemberHeading(*member, endFacing));
    }
    SnapHeavyWeaponMount();
    route.pop_back();
}

void Team::FaceNow(float newFacing) {
    const MapLocation* location = GetMajorityLocation();
    if (location == nullptr) return;
    Vector3 point(0.0f, 0.0f, 0.0f);
    // The point has to be taken before ForgetPositions, which moves every man to the origin and so
    // wipes out where the team stood.
    location->GroundPoint(point, nullptr);
    ForgetPositions();
    ExecuteMove(point, newFacing, false);
}

void Team::ForgetPositions() {
    for (Soldier* member : members) {
        if (member == nullptr) continue;
        member->position = Vector3(0.0f, 0.0f, 0.0f);
        member->UpdateBounds();
    }
}

void Team::SnapHeavyWeaponMount() {
    Weapon* weapon = GetFirstReadyWeapon();
    // A portable weapon is left alone; only a deployed one that can't be carried has its mount
    // brought round at once.
    if (weapon == nullptr || !weapon->IsDeployed() || weapon->MountIsPortable()) return;
    if (WeaponMount* mount = weapon->GetMount()) mount->Update(kSnapMs);
}

// Adds up the legs from the team's majority location through the route, over the ground plane
// only. Points at (0, 0), (30, 40) and (30, 60) give 50 + 20 = 70.
void Team::MeasureRoute() {
    // Standing nowhere, it has no way to measure: 0.
    float length = 0.0f;
    if (const MapLocation* majority = GetMajorityLocation()) {
        Vector3 previous(0.0f, 0.0f, 0.0f);
        majority->GroundPoint(previous, nullptr);
        for (const std::int32_t index : route) {
            const MapLocation* location = gBattleMap != nullptr ? gBattleMap->locationGrid.AtIndex(index) : nullptr;
            // An index without a location drops out, and the next leg starts from the last point
            // that was found.
            if (location == nullptr) continue;
            Vector3 next(0.0f, 0.0f, 0.0f);
            location->GroundPoint(next, nullptr);
            length += std::sqrt(HorizontalDistanceSquared(previous, next));
            previous = next;
        }
    }
    routeLength = length;
    // The route is used up by measuring, so a second call would give 0. The team becomes ready
    // whatever the length.
    route.clear();
    SetState(kReadyStatus);
}

void Team::FollowToLocation(float face, std::int32_t locationIndex) {
    // Only a ready team that stands still follows; otherwise the call changes nothing.
    if (state != kReadyStatus || IsMoving()) return;
    Waypoint follow;
    follow.kind = kFollowOrderKind;
    follow.SetLocationDestination(locationIndex);
    follow.pause = 0;
    follow.facing = -1.0f;
    follow.userSet = false;
    follow.hide = false;
    follow.deploy = false;
    // The heading travels in the fire order, as the waypoint's own facing stays at -1. A team with
    // any other fire order gets type 0 on the waypoint, and the face argument is not used.
    if (fireOrder.type == FireOrder::kNone || fireOrder.type == FireOrder::kFace) {
        follow.fireOrder.type = FireOrder::kFace;
        follow.fireOrder.heading = face;
    } else {
        follow.fireOrder.type = 0;
    }
    AppendWaypoint(follow);
}
