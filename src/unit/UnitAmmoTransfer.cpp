// Rounds handed from one unit to another: lot by lot from the giver's
// members to the receiver's least-loaded soldier.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "soldier/Soldier.h"
#include "unit/Unit.h"
#include "vehicle/AmmoTypes.h"

namespace {

// A lot weighs 2.5 lb.
constexpr float kLotKg = 1.13398f;
constexpr std::int32_t kFirstAmmoRow = 1;
constexpr std::int32_t kLastAmmoRow = 263;

// Up to n rounds of the row out of the living members' stocks, in order.
std::int32_t TakeFromMembers(Unit& unit, std::int32_t row, std::int32_t n) {
    std::vector<Soldier*> living;
    unit.GetSoldiers(living, false);
    std::int32_t taken = 0;
    for (Soldier* soldier : living) {
        if (taken >= n) break;
        std::int32_t count = n - taken;
        soldier->TakeAmmoForWeapon(row, nullptr, count);
        taken += count;
    }
    return taken;
}

}  // namespace

std::int32_t Unit::AmmoLotFor(std::int32_t type, std::int32_t wanted, Soldier** soldier) {
    Soldier* least = GetLeastLoadedSoldier();
    if (soldier != nullptr) *soldier = least;
    if (least == nullptr || wanted < 1 || least->SpareCarryCapacity() <= 0.0f) return 0;
    // A cartridge of no weight (or of a weight that is not a number) puts
    // no bound on the lot; the bounds apply in float, before the count is
    // taken, so that a tiny weight cannot overflow it.
    const float mass = AmmoTypeAt(type).projectileMass;
    float lot = static_cast<float>(wanted);
    if (std::isfinite(mass) && mass > 0.0f) lot = std::min(std::floor(kLotKg / mass), lot);
    return std::clamp(static_cast<std::int32_t>(std::max(lot, 1.0f)), 1, wanted);
}

std::int32_t Unit::TransferAmmunition(Unit& from, std::int32_t type, std::int32_t amount) {
    if (&from == this || type < kFirstAmmoRow || type > kLastAmmoRow) return 0;
    std::int32_t moved = 0;
    while (amount > 0) {
        Soldier* receiver = nullptr;
        const std::int32_t lot = AmmoLotFor(type, amount, &receiver);
        if (lot == 0) break;
        const std::int32_t taken = TakeFromMembers(from, type, lot);
        if (taken == 0) break;
        receiver->AddAmmo(type, taken);
        moved += taken;
        amount -= lot;
    }
    return moved;
}

bool Unit::AnyMemberUsesAmmo(std::int32_t type) {
    std::vector<Soldier*> soldiers;
    GetSoldiers(soldiers, true);
    std::int32_t size = 0;
    return std::any_of(soldiers.begin(), soldiers.end(),
                       [&](const Soldier* soldier) { return soldier->UsesAmmo(type, size); });
}
