// What a squad answers from its teams: its team list, symbol, fire received
// and facing, and the operations it passes on to every team.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "map/MapLocation.h"
#include "platform/NumericHelpers.h"
#include "unit/Squad.h"
#include "unit/SquadTypes.h"
#include "unit/Team.h"

namespace {

constexpr float kMostSuppression = 100.0f;

}  // namespace

// Null comes back for an index outside the list, and also for an entry that is itself null, so
// test the result before using it.
Team* Squad::GetTeam(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= teams.size()) return nullptr;
    return teams[static_cast<std::size_t>(index)];
}

// A type outside the table gives symbol 0 instead of a read past the table's ends.
std::int32_t Squad::IconSymbol() {
    return squadType >= 0 && squadType < kSquadTypeCount ? kSquadTypes[static_cast<std::size_t>(squadType)].symbol
                                                          : 0;
}

// Averages the teams' values weighted by their living soldiers: four men at 30 and two at 60 give
// (120 + 120) / 6 = 40.
float Squad::GetSuppression() {
    float sum = 0.0f;
    std::int32_t total = 0;
    for (Team* team : teams) {
        if (team == nullptr) continue;
        const std::int32_t living = team->CountSoldiers(true);
        sum += static_cast<float>(living) * team->GetSuppressionSum();
        total += living;
    }
    // With nobody alive the sum is 0 and the divisor is raised to 1, so the squad answers 0
    // instead of dividing by zero.
    return std::min(kMostSuppression, sum / static_cast<float>(std::max(total, 1)));
}

// Adds the teams' facings as vectors, each as long as its count of living soldiers, because a
// plain mean fails across north: two equal teams at 350 and 10 degrees give 0 here, not 180. The
// angles themselves are in radians.
float Squad::GetFacing() {
    float s = 0.0f;
    float c = 0.0f;
    for (Team* team : teams) {
        if (team == nullptr) continue;
        const auto n = static_cast<float>(team->CountSoldiers(true));
        const float a = team->GetFacing();
        s += n * std::sin(a);
        c += n * std::cos(a);
    }
    // Opposed facings can cancel out, and what is left then has no usable direction.
    if (std::sqrt(s * s + c * c) < 0.00001f) return 0.0f;
    float angle = std::atan2(s, c);
    if (angle < 0.0f) angle += kTwoPi;
    // Adding a full turn to a tiny negative angle can round to exactly kTwoPi, which lies outside
    // the range, so that case answers 0.
    return angle >= 0.0f && angle < kTwoPi ? angle : 0.0f;
}

void Squad::MakeTimersDue() {
    for (Team* team : teams) {
        if (team != nullptr) team->MakeTimersDue();
    }
}

void Squad::PackUpHeavyWeapon(bool rest, bool portableOnly) {
    for (Team* team : teams) {
        if (team != nullptr) team->PackUpHeavyWeapon(rest, portableOnly);
    }
}

void Squad::ExecuteMove(const Vector3& point, float facingTo, bool flag) {
    // Outside the battle stage moves resolve at once: the squad leaves its
    // vehicle before it is put down.
    if (gBattle != nullptr && gBattle->PhaseStage() != 0 && GetVehicleOf(nullptr) != nullptr) Rally();
    for (Team* team : teams) {
        if (team != nullptr) team->ExecuteMove(point, facingTo, flag);
    }
}

void Squad::FaceNow(float newFacing) {
    const MapLocation* location = GetMajorityLocation();
    if (location == nullptr) return;
    Vector3 point(0.0f, 0.0f, 0.0f);
    location->GroundPoint(point, nullptr);
    // Nobody keeps his old cell: every man takes a new spot for the facing.
    for (Team* team : teams) {
        if (team != nullptr) team->ForgetPositions();
    }
    // A second pass, so that no team is placed while a later one still holds its old positions.
    for (Team* team : teams) {
        if (team != nullptr) team->ExecuteMove(point, newFacing, false);
    }
}

Soldier* Squad::FindNearestSoldier(Item* item, const Vector3& point, const Soldier* skip, float* cost) {
    Soldier* best = nullptr;
    float bestCost = 0.0f;
    for (Team* team : teams) {
        if (team == nullptr) continue;
        float c = 0.0f;
        Soldier* found = team->FindNearestSoldier(item, point, skip, &c);
        // On equal cost the soldier of the earlier team stays.
        if (found != nullptr && (best == nullptr || c < bestCost)) {
            best = found;
            bestCost = c;
        }
    }
    // The caller's cost is written only when a soldier was found; otherwise it keeps its old
    // value.
    if (best != nullptr && cost != nullptr) *cost = bestCost;
    return best;
}

void Squad::CollectTeamSeats(std::set<std::int32_t>& seats, const Team* excluded) const {
    std::set<std::int32_t> teamSeats;
    for (const Team* team : teams) {
        if (team == nullptr || team == excluded) continue;
        team->CollectSeats(teamSeats);
        seats.insert(teamSeats.begin(), teamSeats.end());
    }
}

bool Squad::CanDeployAt(const MapLocation& location, bool check) {
    return std::all_of(teams.begin(), teams.end(),
                       [&](Team* team) { return team == nullptr || team->CanDeployAt(location, check); });
}

bool Squad::CanBoard(Vehicle* ride) {
    if (!Unit::CanBoard(ride)) return false;
    return std::all_of(teams.begin(), teams.end(), [&](Team* team) { return team == nullptr || team->CanBoard(ride); });
}

void Squad::OnTeamRemoved(Team* team) {
    std::erase(boundList, team);
    Unit::OnTeamRemoved(team);
}
