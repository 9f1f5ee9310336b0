// A soldier's kit handed to a comrade: his loose rounds, gear, weapon,
// equipment and grenades go over while the comrade can carry more, and the
// first step that finds him full ends the hand-over.
#include <algorithm>
#include <memory>

#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "unit/Team.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Weapon.h"

namespace {

// What a soldier carries at most, kilograms.
constexpr float kMostLoadKg = 52.0f;
// A receiver who is reloading from a partner hands the giver back to idle.
constexpr std::int32_t kFedReloadAction = 15;
// A weapon of this priority class or above is worth more than a rifle with its
// launcher.
constexpr std::int32_t kRifleWithLauncherClass = 3;

// Every round of the giver's stock joins the receiver's.
void TakeAllRounds(Soldier& receiver, Soldier& giver) {
    if (giver.ammoStock == nullptr || giver.ammoStock->Empty()) return;
    if (receiver.ammoStock == nullptr) receiver.ammoStock = std::make_shared<AmmoStock>();
    receiver.ammoStock->TakeAll(*giver.ammoStock);
}

bool HasWeaponOfClass(const Soldier& s, std::int32_t least) {
    for (const Weapon* w : s.weapons) {
        if (w != nullptr && w->PriorityClass() >= least) return true;
    }
    return false;
}

// The giver's primary may go over: carried (no vehicle's, not set up), of a
// kind the receiver lacks, and a crew-served one only within one team or to
// a team without a crew-served weapon of its own.
bool MayHandOver(const Soldier& receiver, const Soldier& giver, const Weapon& w) {
    if (w.vehicle != nullptr || w.IsDeployed() || receiver.HasMatchingWeapon(w)) return false;
    if (receiver.team == giver.team || !w.IsCrewServed()) return true;
    return receiver.team == nullptr || receiver.team->GetFirstReadyWeapon() == nullptr;
}

}  // namespace

float Soldier::SpareCarryCapacity() const {
    if (casualty || casualtyTime != 0) return 0.0f;
    return std::max(kMostLoadKg - CarriedLoad(false), 0.0f);
}

void Soldier::TransferKit(Soldier& receiver, bool ammoFirst) {
    if (&receiver == this) return;
    auto roomLeft = [&receiver] { return receiver.SpareCarryCapacity() > 0.0f; };

    if (ammoFirst) TakeAllRounds(receiver, *this);

    // His gear: the generic grenades add up, the value is the better one and
    // each flag is set when either man's is.
    if (!roomLeft()) return;
    receiver.gear.genericGrenades += gear.genericGrenades;
    receiver.gear.value = std::max(receiver.gear.value, gear.value);
    for (std::size_t i = 0; i < gear.flags.size(); ++i) receiver.gear.flags[i] = receiver.gear.flags[i] || gear.flags[i];
    gear = SoldierGear{};

    // His gear flags: the second only where the first is not set.
    if (!roomLeft()) return;
    std::array<bool, 4>& mine = receiver.gearFlags.flags;
    const std::array<bool, 4>& his = gearFlags.flags;
    mine[0] = mine[0] || his[0];
    mine[2] = mine[2] || his[2];
    mine[3] = mine[3] || his[3];
    mine[1] = !mine[0] && (mine[1] || his[1]);
    gearFlags = SoldierGearFlags{};

    // His weapon, twice (a rifle with its launcher is two guns).
    if (!roomLeft()) return;
    bool weaponsGo = !receiver.HasGunWithLauncher();
    if (weaponsGo && HasGunWithLauncher()) {
        weaponsGo = !HasWeaponOfClass(receiver, kRifleWithLauncherClass);
        if (weaponsGo) {
            for (int slot = 0; slot < 2; ++slot) {
                if (receiver.weapons[slot] == nullptr) continue;
                receiver.weapons[slot]->ClearHolder();
                receiver.weapons[slot] = nullptr;
            }
            receiver.motionCommandRebuild = true;
        }
    }
    for (int pass = 0; weaponsGo && pass < 2; ++pass) {
        receiver.ClearTarget();
        ClearTarget();
        Weapon* w = weapons[0];
        if (w == nullptr || !MayHandOver(receiver, *this, *w)) continue;
        if (receiver.weapons[1] != nullptr && receiver.weapons[1]->PriorityClass() >= w->PriorityClass()) break;
        receiver.DropSecondary();
        weapons[0] = nullptr;
        if (!receiver.PickUpWeapon(*w)) {
            // No slot took it: it stays his.
            weapons[0] = w;
            break;
        }
        motionCommandRebuild = true;
    }
    receiver.burstQueue.clear();
    receiver.fireTarget.target = TargetRef();
    // The receiver was being fed a reload: his feeder has nothing left to
    // do. (The idle action's entry work joins with the action table.)
    if (receiver.state == kFedReloadAction) SetActionQuietly(kIdleAction);

    // His equipment.
    if (!roomLeft()) return;
    for (EquipmentItem* item : equipmentItems) receiver.AddEquipment(item);
    equipmentItems.clear();
    equipment.clear();

    if (!ammoFirst) {
        if (!roomLeft()) return;
        TakeAllRounds(receiver, *this);
    }

    // His grenades, ordinary then special.
    if (!roomLeft()) return;
    for (ExplosiveItem* grenade : grenades) receiver.AddGrenade(grenade);
    for (ExplosiveItem* grenade : specialGrenades) receiver.AddGrenade(grenade);
    grenades.clear();
    specialGrenades.clear();
}
