#include "ai/AiGroup.h"

#include <utility>

#include "ai/AiPlanRecords.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/Stream.h"
#include "unit/Unit.h"

namespace {

AiPlan* FindPlan(std::int32_t side, std::int32_t group) {
    if (gBattle == nullptr) return nullptr;
    const auto at = gBattle->aiPlans.find(AiGroupKey{side, group});
    return at != gBattle->aiPlans.end() ? at->second.get() : nullptr;
}

}  // namespace

AiGroup::AiGroup(std::int32_t side, std::int32_t group) : side(side), group(group) {
    InitAiOrder(currentOrder);
    planExhausted = PopAiOrder(side, group, currentOrder);
}

void AiGroup::AddUnit(Unit* unit) { units.push_back(UnitEntry{unit, nullptr}); }

void AiGroup::AddObject(Minefield* minefield) { minefields.push_back(minefield); }

void AiGroup::AddObject(Ied* ied) { ieds.push_back(ied); }

void AiGroup::PlaceAtStart() {}

void AiGroup::RealTimeTick() {}

namespace {

// The analysis stamp is stored from this format version on.
constexpr std::int32_t kAnalysisStampVersion = 20;
// The fewest bytes of an entry: unit id and location index.
constexpr std::uint32_t kEntryBytes = 8;

std::int32_t StoredId(const Unit* unit) {
    if (unit == nullptr) return 0;
    const std::int32_t id = unit->Id();
    return id == -1 ? 0 : id;
}

}  // namespace

AiGroup::AiGroup(std::int32_t side, std::int32_t group, FromRecord) : side(side), group(group) {
    InitAiOrder(currentOrder);
}

void AiGroup::Write(Stream& stream) const {
    stream.WriteU8(planExhausted ? 1 : 0);
    stream.WriteI16(static_cast<std::int16_t>(side));
    stream.WriteI16(static_cast<std::int16_t>(group));
    stream.WriteI32(reevaluateStamp);
    stream.WriteI32(advanceStamp);
    stream.WriteI32(ordersStamp);
    stream.WriteI32(ambushStamp);
    WriteAiOrder(stream, currentOrder);
    stream.WriteU32(static_cast<std::uint32_t>(units.size()));
    for (const UnitEntry& entry : units) {
        stream.WriteI32(StoredId(entry.unit));
        stream.WriteI32(entry.destination != nullptr ? static_cast<std::int32_t>(entry.destination->index) : -1);
    }
    stream.WriteI32(analysisStamp);
}

std::unique_ptr<AiGroup> AiGroup::Read(Stream& stream, std::int32_t fileVersion, const BattleMap* map) {
    std::uint8_t exhausted = 0;
    std::int16_t side = 0, group = 0;
    if (!stream.ReadU8(exhausted) || !stream.ReadI16(side) || !stream.ReadI16(group)) return nullptr;
    if (side != 0 && side != 1) return nullptr;
    std::unique_ptr<AiGroup> read(new AiGroup(side, group, FromRecord{}));
    read->planExhausted = exhausted != 0;
    if (!stream.ReadI32(read->reevaluateStamp) || !stream.ReadI32(read->advanceStamp) ||
        !stream.ReadI32(read->ordersStamp) || !stream.ReadI32(read->ambushStamp) ||
        !ReadAiOrder(stream, read->currentOrder)) {
        return nullptr;
    }
    std::uint32_t count = 0;
    if (!stream.ReadU32(count) || count > stream.Remaining() / kEntryBytes) return nullptr;
    const std::size_t locations = map != nullptr ? map->locationGrid.locations.size() : 0;
    read->units.reserve(count);
    read->storedUnitIds_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t id = 0, location = 0;
        if (!stream.ReadI32(id) || !stream.ReadI32(location)) return nullptr;
        UnitEntry entry;
        if (location >= 0) {
            if (static_cast<std::size_t>(location) >= locations) return nullptr;
            entry.destination = &map->locationGrid.locations[static_cast<std::size_t>(location)];
        }
        read->units.push_back(entry);
        read->storedUnitIds_.push_back(id);
    }
    if (fileVersion >= kAnalysisStampVersion && !stream.ReadI32(read->analysisStamp)) return nullptr;
    return read;
}

void AiGroup::ResolveIds() {
    if (storedUnitIds_.size() != units.size()) return;
    std::vector<UnitEntry> resolved;
    resolved.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::int32_t id = storedUnitIds_[i];
        Unit* unit = id != 0 && id != -1 ? FindUnitById(id) : nullptr;
        if (unit != nullptr) resolved.push_back(UnitEntry{unit, units[i].destination});
    }
    units = std::move(resolved);
    storedUnitIds_.clear();
}

AiGroup* FindOrCreateAiGroup(std::int32_t side, std::int32_t group) {
    if (gBattle == nullptr) return nullptr;
    const AiGroupKey key{side, group};
    auto at = gBattle->aiGroups.find(key);
    if (at == gBattle->aiGroups.end()) {
        AiGroupPtr made(new AiGroup(side, group), &DestroyListed<AiGroup>);
        at = gBattle->aiGroups.emplace(key, std::move(made)).first;
    }
    return at->second.get();
}

bool PeekAiOrder(std::int32_t side, std::int32_t group, AiOrder& order) {
    const AiPlan* plan = FindPlan(side, group);
    if (plan == nullptr || plan->orders.empty()) return true;
    order = plan->orders.front();
    return false;
}

bool PopAiOrder(std::int32_t side, std::int32_t group, AiOrder& order) {
    AiPlan* plan = FindPlan(side, group);
    if (plan == nullptr || plan->orders.empty()) return true;
    order = plan->orders.front();
    plan->orders.erase(plan->orders.begin());
    return plan->orders.empty();
}

void UpdateAiGroup(AiGroup& group) { group.PlaceAtStart(); }

void PlanAiSupport(std::int32_t /*side*/) {}

bool AiSideShouldYield(std::int32_t /*side*/) { return false; }
