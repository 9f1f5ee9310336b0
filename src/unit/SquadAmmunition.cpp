// The squad's ammunition: the pool its soldiers share, rounds drawn from its
// other teams for a weapon, and what passes between the parts of a squad
// that splits or disbands.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "soldier/Soldier.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Weapon.h"

namespace {

// A share of a pooled type grows with the capacity to this power.
constexpr float kShareExponent = 0.4f;

// The types of the unit's stock (pouches and loaded rounds) that it does not
// use itself but the other unit does.
std::vector<std::pair<std::int32_t, std::int32_t>> TypesForOther(Unit& giver, Unit& taker) {
    AmmoStock stock;
    std::int32_t ordinary = 0;
    std::int32_t special = 0;
    giver.GetAmmunition(stock, ordinary, special);
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const auto& [row, rounds] : stock.Entries()) {
        if (!giver.AnyMemberUsesAmmo(row) && taker.AnyMemberUsesAmmo(row)) out.emplace_back(row, rounds);
    }
    return out;
}

// The new team's share of one grenade list: as many as its soldiers' share
// of the total, rounded down; the difference moves from the side that has
// more, each grenade to the soldier then least loaded.
void EvenOutList(Unit& rest, Team& formed, bool special) {
    AmmoStock ignored;
    std::int32_t restOrdinary = 0;
    std::int32_t restSpecial = 0;
    std::int32_t formedOrdinary = 0;
    std::int32_t formedSpecial = 0;
    rest.GetAmmunition(ignored, restOrdinary, restSpecial);
    formed.GetAmmunition(ignored, formedOrdinary, formedSpecial);
    const std::int32_t restCount = special ? restSpecial : restOrdinary;
    const std::int32_t formedCount = special ? formedSpecial : formedOrdinary;
    const std::int32_t restSoldiers = rest.CountSoldiers(true);
    const std::int32_t formedSoldiers = formed.CountSoldiers(true);
    if (restSoldiers + formedSoldiers == 0) return;
    const std::int64_t total = static_cast<std::int64_t>(restCount) + formedCount;
    const auto target = static_cast<std::int32_t>(total * formedSoldiers / (restSoldiers + formedSoldiers));
    const std::int32_t difference = target - formedCount;
    if (difference == 0) return;
    Unit& from = difference > 0 ? static_cast<Unit&>(rest) : static_cast<Unit&>(formed);
    Unit& to = difference > 0 ? static_cast<Unit&>(formed) : static_cast<Unit&>(rest);
    const std::int32_t n = difference > 0 ? difference : -difference;
    std::vector<ExplosiveItem*> taken;
    if (special) {
        from.TakeSecondGrenades(n, taken);
    } else {
        from.TakeGrenades(n, taken);
    }
    to.ReturnGrenades(taken);
    // Nobody to take them: they go back where they came from.
    if (!taken.empty()) from.ReturnGrenades(taken);
}

}  // namespace

void Squad::PoolAmmunition() {
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    if (living.size() < 2) return;
    AmmoStock pool;
    for (Soldier* soldier : living) {
        if (soldier->ammoStock == nullptr) continue;
        // Taken row by row, so that the peer and the replay hear of each
        // stock emptied.
        const std::vector<std::pair<std::int32_t, std::int32_t>> entries(soldier->ammoStock->Entries().begin(),
                                                                          soldier->ammoStock->Entries().end());
        for (const auto& [row, rounds] : entries) {
            std::int32_t count = rounds;
            soldier->TakeAmmoForWeapon(row, nullptr, count);
            pool.Add(row, count);
        }
    }
    const std::vector<std::pair<std::int32_t, std::int32_t>> types(pool.Entries().begin(), pool.Entries().end());
    for (const auto& [row, total] : types) {
        std::vector<std::pair<Soldier*, float>> candidates;
        float weightSum = 0.0f;
        for (Soldier* soldier : living) {
            std::int32_t capacity = 0;
            if (!soldier->UsesAmmo(row, capacity)) continue;
            const float weight = std::pow(static_cast<float>(capacity), kShareExponent);
            candidates.emplace_back(soldier, weight);
            weightSum += weight;
        }
        if (weightSum <= 0.0f) continue;
        std::int32_t left = total;
        const float perRound = weightSum / static_cast<float>(total);
        for (const auto& [soldier, weight] : candidates) {
            const auto share = static_cast<std::int32_t>(weight / perRound + 0.001f);
            if (share < 1) continue;
            soldier->AddAmmo(row, share);
            left -= share;
        }
        for (const auto& candidate : candidates) {
            if (left < 1) break;
            candidate.first->AddAmmo(row, 1);
            --left;
        }
        pool.Take(row, total - left);
    }
    if (pool.Empty()) return;
    Soldier* least = GetLeastLoadedSoldier();
    if (least == nullptr) return;
    for (const auto& [row, rounds] : pool.Entries()) least->AddAmmo(row, rounds);
}

std::int32_t Squad::ShareAmmunition(std::int32_t type, const Weapon* weapon, std::int32_t& rounds,
                                    const Team* excluded) {
    const std::int32_t wanted = rounds;
    std::int32_t left = wanted;
    std::int32_t answered = 0;
    for (Team* team : teams) {
        if (left <= 0) break;
        if (team == nullptr || team == excluded) continue;
        // The team's hand-over: its living members give in order.
        std::int32_t count = left;
        const std::int32_t given = team->DrawAmmunition(type, weapon, false, count);
        left -= count;
        // The next team is asked for the type this one gave.
        if (given != 0) {
            answered = given;
            type = given;
        }
    }
    rounds = wanted - left;
    return answered;
}

void Squad::HandOverOnSplit(Unit& rest, Team& formed) {
    for (const auto& [row, rounds] : TypesForOther(rest, formed)) formed.TransferAmmunition(rest, row, rounds);
    for (const auto& [row, rounds] : TypesForOther(formed, rest)) rest.TransferAmmunition(formed, row, rounds);
    EvenOutList(rest, formed, false);
    EvenOutList(rest, formed, true);
}

void Squad::HandOverUnusedAmmunition() {
    const std::vector<Team*> order = teams;
    for (Team* giver : order) {
        if (giver == nullptr) continue;
        AmmoStock stock;
        std::int32_t ordinary = 0;
        std::int32_t special = 0;
        giver->GetAmmunition(stock, ordinary, special);
        for (const auto& [row, rounds] : stock.Entries()) {
            if (giver->AnyMemberUsesAmmo(row)) continue;
            std::int32_t left = rounds;
            for (Team* taker : order) {
                if (left <= 0) break;
                if (taker == nullptr || taker == giver || !taker->AnyMemberUsesAmmo(row)) continue;
                left -= taker->TransferAmmunition(*giver, row, left);
            }
        }
    }
}
