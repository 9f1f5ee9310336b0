// A soldier's burst plan: how many bursts he fires at his target and how
// many rounds each has (soldier/BurstRules.h), then what his fire
// discipline, his team's morale, his weapon's rate and barrels, a vehicle
// mounting and the rounds loaded make of it, into his burst queue.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Random.h"
#include "soldier/BurstRules.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierKinds.h"
#include "soldier/SoldierRoles.h"
#include "soldier/Soldier.h"
#include "unit/MoraleStates.h"
#include "unit/Team.h"
#include "vehicle/Gun.h"
#include "vehicle/GunTypes.h"
#include "vehicle/SightTables.h"
#include "vehicle/Weapon.h"

namespace {

// A loader at rest within 2 m (squared metres) is at hand.
constexpr float kLoaderReachSquared = 4.0f;
// Burst rule weapon classes (kBurstSplitClass splits between the automatic
// rifle and the mounted weapon).
constexpr std::int32_t kRifleClass = 0;
constexpr std::int32_t kAutomaticRifleClass = 1;
constexpr std::int32_t kMarksmanClass = 2;
constexpr std::int32_t kMountedClass = 3;
constexpr std::int32_t kMountedShortLoadClass = 4;
constexpr std::int32_t kMountedHeavyClass = 5;
// A burst of one round is fired as a single aimed shot.
constexpr std::int32_t kSingleShot = 0;

// The weapon's class row for its loaded ammunition: a gun's class; the other
// families fire single rounds (row 0).
const GunClass& ClassRowOf(const Weapon& weapon) {
    const auto* gun = dynamic_cast<const Gun*>(&weapon);
    return kGunClasses[gun != nullptr ? gun->GunClassRow() : 0];
}

}  // namespace

std::int32_t BurstWeaponClass(const Soldier& soldier, const Weapon& weapon) {
    const std::int32_t magazine = weapon.MagazineSize();
    if (weapon.vehicle != nullptr || weapon.IsDeployed()) {
        if (magazine > 1 && magazine < 45) return kMountedShortLoadClass;
        return ClassRowOf(weapon).Heavy() ? kMountedHeavyClass : kMountedClass;
    }
    if (weapon.ViewDevice() != kPlainViewDevice || GetSoldierRole(soldier.Role()).marksman) return kMarksmanClass;
    const float reach = weapon.MaximumRange(Weapon::kDefaultAmmo);
    if (reach < 350.0f) return kRifleClass;
    if (magazine >= 75) return kBurstSplitClass;
    if (magazine <= 30) return kAutomaticRifleClass;
    return reach > 600.0f ? kBurstSplitClass : kAutomaticRifleClass;
}

bool Soldier::HasLoaderNearby() const {
    if (team == nullptr) return false;
    const Soldier* loader = team->FindSoldierLinkedTo(this);
    if (loader == nullptr || loader->casualtyTime != 0) return false;
    if (!IsSoldierAction(loader->state) || kSoldierActions[loader->state].atRest == 0) return false;
    return (loader->position - position).LengthSquared() <= kLoaderReachSquared;
}

void Soldier::PlanBursts() {
    burstQueue.clear();
    burstStartTime = 0;
    Weapon* w = weapons[0];
    if (w == nullptr) return;
    const GunClass& row = ClassRowOf(*w);
    const bool noLoader = w->IsTeamWeapon() && !HasLoaderNearby();
    const bool onVehicle = w->vehicle != nullptr;

    const TargetRef& target = fireTarget.target;
    std::int32_t b = 0;
    if (target.kind == TargetRef::kVehicle || target.kind == TargetRef::kCrewWeapon) {
        b = 2;
    } else if (target.kind == TargetRef::kSoldier) {
        Combatant* c = target.GetCombatant();
        const Soldier* s = c != nullptr ? c->AsSoldier() : nullptr;
        b = s != nullptr && s->vehicle != nullptr ? 2 : 1;
    }
    Vector3 aim = position;
    target.GetAimPoint(aim, false, false, false, nullptr, 2);
    const BurstRuleResult rules = ApplyBurstRules(BurstWeaponClass(*this, *w), b, (aim - position).Length());
    float least = rules.leastRounds;
    float most = rules.mostRounds;
    float bursts = rules.bursts;

    // Fire discipline: an order at a target, or a team weapon without its
    // loader.
    const Unit* unit = CommandingUnit();
    const bool ordered = unit != nullptr && unit->fireOrder.flag && unit->fireOrder.type >= FireOrder::kTargetUnit &&
                         unit->fireOrder.type <= FireOrder::kCoverArc;
    if ((!onVehicle && ordered) || noLoader) {
        least = std::max(least - 1.0f, 1.0f);
        most = std::max(most - 2.0f, least);
        bursts = std::max(bursts - 1.0f, 1.0f);
    }

    float aimFactor = MoraleStateAt(team != nullptr ? team->GetMoraleState() : 0).aimFactor;
    if (row.Automatic()) {
        const float u = RandomUniform();
        const float v = BurstRateFactor(static_cast<float>(w->CyclicRate())) + u;
        least = std::max(least, v);
        most = std::max(most, least);
    }
    std::int32_t loaded = w->rounds;
    const bool singleShots = row.handlingRank <= 1;
    const float spread = singleShots ? aimFactor : 1.0f;
    const float u = RandomUniform();
    std::int32_t count = static_cast<std::int32_t>((bursts - 0.001f) * u * spread + 1.0f);
    count = std::min(count, row.maxBursts);
    if (onVehicle) {
        const float f = target.kind == TargetRef::kVehicle ? 0.7f : 0.5f;
        const float x = static_cast<float>(count) * f;
        if (!singleShots && x > 1.0f) {
            least *= x;
            most *= x;
        }
        count = 1;
    } else if (noLoader) {
        count = 1;
    }
    std::int32_t nextBarrel = 0;
    const std::int32_t barrels = w->BarrelCount(nextBarrel);
    const float c = barrels > 1 ? std::sqrt(static_cast<float>(barrels)) : 1.0f;
    aimFactor *= c;

    for (std::int32_t i = 0; i < count && loaded > 0; ++i) {
        std::int32_t entry = kSingleShot;
        if (singleShots) {
            --loaded;
        } else {
            const float draw = RandomUniform();
            const auto rounds = static_cast<std::int32_t>((least + draw * (most + 0.01f - least)) * aimFactor + 0.5f);
            const auto cap = static_cast<std::int32_t>(static_cast<float>(row.handlingRank) * c + 0.5f);
            entry = std::min({rounds, cap, loaded});
            loaded -= entry;
            if (entry == 1) entry = kSingleShot;
        }
        burstQueue.push_back(entry);
    }
}
