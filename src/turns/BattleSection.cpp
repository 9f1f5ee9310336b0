#include "turns/BattleSection.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "ai/AiGroup.h"
#include "ai/AiPlanRecords.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "battle/LaunchRecord.h"
#include "battle/ReinforcementRecords.h"
#include "map/BattleMap.h"
#include "map/LoadProgress.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"
#include "turns/BattleObjectLists.h"
#include "turns/EventLog.h"
#include "turns/MissionParameters.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "unit/Unit.h"

namespace {

constexpr std::uint32_t kReservedBytes = 1024;
constexpr std::int32_t kMostEndRequest = 4;
// A stored phase of 1 keeps the phase the loader chose.
constexpr std::int32_t kKeepLoaderPhase = 1;
constexpr std::int32_t kTurnMs = 60000;
// The group count is an i16.
constexpr std::size_t kMostStoredGroups = 32767;
// The shortest group record: flag, side, group, four stamps, an order with
// an empty area, no entries (the analysis stamp left out).
constexpr std::uint32_t kLeastGroupBytes = 1 + 2 + 2 + 16 + 23 + 4;


// The computer's records: per side the battle's plans as one plan set (one
// plan per group number from 0, an empty plan for a number without one),
// per side its support targets, then the groups in key order (i16 count).
void WriteComputerRecords(const Battle& battle, Stream& stream) {
    for (std::int32_t side = 0; side < 2; ++side) {
        AiPlanSet set;
        for (const auto& [key, plan] : battle.aiPlans) {
            if (key.first != side || key.second < 0 || plan == nullptr) continue;
            if (set.plans.size() <= static_cast<std::size_t>(key.second)) set.plans.resize(key.second + 1u);
            set.plans[static_cast<std::size_t>(key.second)] = *plan;
        }
        WriteAiPlanSet(stream, set);
    }
    for (std::int32_t side = 0; side < 2; ++side) {
        const auto at = battle.supportTargets.find(side);
        AiSupportPlan none;
        none.side = side;
        WriteAiSupportPlan(stream, at != battle.supportTargets.end() && at->second ? *at->second : none);
    }
    std::vector<const AiGroup*> groups;
    for (const auto& [key, group] : battle.aiGroups) {
        if (group != nullptr && groups.size() < kMostStoredGroups) groups.push_back(group.get());
    }
    stream.WriteI16(static_cast<std::int16_t>(groups.size()));
    for (const AiGroup* group : groups) group->Write(stream);
}

struct ComputerRecords {
    AiPlanSet plans[2];
    AiSupportPlan support[2];
    std::vector<std::unique_ptr<AiGroup>> groups;
};

bool ReadComputerRecords(Stream& stream, std::int32_t fileVersion, const BattleMap* map, ComputerRecords& out) {
    for (AiPlanSet& set : out.plans) {
        if (!ReadAiPlanSet(stream, set)) return false;
    }
    for (AiSupportPlan& support : out.support) {
        if (!ReadAiSupportPlan(stream, support)) return false;
    }
    std::int16_t count = 0;
    if (!stream.ReadI16(count)) return false;
    if (count <= 0) return true;
    if (!ListCountFits(stream, count, kLeastGroupBytes)) return false;
    out.groups.reserve(static_cast<std::size_t>(count));
    for (std::int16_t i = 0; i < count; ++i) {
        std::unique_ptr<AiGroup> group = AiGroup::Read(stream, fileVersion, map);
        if (group == nullptr) return false;
        out.groups.push_back(std::move(group));
    }
    return true;
}

void DeletePlan(AiPlan* plan) { delete plan; }
void DeleteSupportPlan(AiSupportPlan* plan) { delete plan; }

bool SecondPlayer() {
    BattleHost* host = GetBattleHost();
    const std::int32_t mode = host != nullptr ? host->PlayMode() : 2;
    return mode != 0 && mode != 1;
}

// A read battle lists its order-takers by the records it read (the units,
// then the soldiers), while the battle that was saved steps each unit
// before the men who joined it. Each unit is followed again by its active
// members, in their order, so that the loaded battle steps (and draws from
// the generator) as the saved one would; any other order-taker keeps its
// place after them.
void ListMembersAfterTheirUnits(Battle& battle) {
    const std::vector<OrderTaker*> read = battle.lists.activeOrderTakers.Snapshot();
    std::set<const OrderTaker*> listed(read.begin(), read.end());
    std::set<const OrderTaker*> placed;
    std::vector<OrderTaker*> ordered;
    ordered.reserve(read.size());
    for (OrderTaker* taker : read) {
        if (dynamic_cast<Soldier*>(taker) != nullptr) continue;
        if (placed.insert(taker).second) ordered.push_back(taker);
        const auto* team = dynamic_cast<const Team*>(taker);
        if (team == nullptr) continue;
        for (Soldier* member : team->members) {
            if (member != nullptr && listed.count(member) != 0 && placed.insert(member).second) {
                ordered.push_back(member);
            }
        }
    }
    for (OrderTaker* taker : read) {
        if (placed.insert(taker).second) ordered.push_back(taker);
    }
    battle.lists.activeOrderTakers.Clear();
    for (OrderTaker* taker : ordered) battle.lists.activeOrderTakers.Append(taker);
}

}  // namespace

void WriteEndRequests(const std::int32_t requests[2], Stream& stream) {
    stream.WriteI8(static_cast<std::int8_t>(requests[0]));
    stream.WriteI8(static_cast<std::int8_t>(requests[1]));
}

bool ReadEndRequests(std::int32_t requests[2], Stream& stream) {
    std::int8_t read[2] = {0, 0};
    if (!stream.ReadI8(read[0]) || !stream.ReadI8(read[1])) return false;
    for (const std::int8_t r : read) {
        if (r < 0 || r > kMostEndRequest) return false;
    }
    requests[0] = read[0];
    requests[1] = read[1];
    return true;
}

void Battle::WriteSection(Stream& stream) {
    stream.WriteZeros(kReservedBytes);
    WriteEndRequests(endRequests, stream);
    gMissionParameters.Write(stream);
    if (map != nullptr) {
        map->Write(stream);
    } else {
        // A battle without a map (the program saves none) writes the
        // smallest one, so that the section still reads.
        BattleMap empty(1, 1, nullptr);
        empty.BuildTileLocations({});
        empty.Write(stream);
    }
    WriteComputerRecords(*this, stream);
    stream.WriteI8(static_cast<std::int8_t>(Phase()));
    const bool underWay = BattlePhaseRow(Phase()).worldMode == 2;
    stream.WriteI32(underWay && gEnvironment != nullptr ? static_cast<std::int32_t>(gEnvironment->GameTime()) : 0);
    stream.WriteU8(camera == &overviewCamera1 ? 1 : 0);
    const std::int32_t followed = followedUnit != nullptr ? followedUnit->Id() : 0;
    stream.WriteI32(followed == -1 ? 0 : followed);
    stream.WriteI32(turnStart);
    stream.WriteI32(turnEnd);
    stream.WriteI32(replayCursor);
    wind.Write(stream);
    mainCamera1.Write(stream);
    overviewCamera1.Write(stream);
    const bool second = SecondPlayer();
    stream.WriteU8(second ? 1 : 0);
    if (second) {
        mainCamera2.Write(stream);
        overviewCamera2.Write(stream);
        viewSettings.Write(stream);
    }
    WriteInPlaceList(stream, launchQueue, &WriteLaunchRecord);
    WriteReinforcementGroups(stream, reinforcements);
    WriteBattleObjectLists(*this, stream);
    stream.WriteU32(snapshotStream.Size());
    if (snapshotStream.Size() != 0) stream.Write(snapshotStream.Data(), snapshotStream.Size());
    WriteEventList(stream, gEventLog);
}

bool Battle::ReadSection(Stream& stream, std::int32_t fileVersion, std::uint64_t mostMapSamples) {
    if (stream.Remaining() < kReservedBytes) return false;
    stream.Seek(static_cast<std::int32_t>(kReservedBytes), 1);
    std::int32_t requests[2] = {0, 0};
    if (!ReadEndRequests(requests, stream)) return false;
    MissionParameters mission;
    if (!mission.Read(stream, fileVersion, false)) return false;

    std::unique_ptr<BattleMap> readMap;
    const std::uint64_t samples = mostMapSamples != 0 ? mostMapSamples : BattleMap::kMostSamples;
    if (BattleMap::ReadFromStream(stream, fileVersion, readMap, samples) != MapLayersResult::kRead) return false;
    // Reading made it the battle's map.
    if (readMap.get() == map) {
        readMap.release();
    } else {
        AttachMap(readMap.release());
    }
    LoadProgressStep();

    ComputerRecords computer;
    if (!ReadComputerRecords(stream, fileVersion, map, computer)) return false;

    std::int8_t storedPhase = 0;
    std::int32_t clock = 0;
    std::uint8_t overview = 0;
    std::int32_t followedId = 0;
    std::int32_t start = 0, end = 0, cursor = 0;
    if (!stream.ReadI8(storedPhase) || !stream.ReadI32(clock) || !stream.ReadU8(overview) ||
        !stream.ReadI32(followedId) || !stream.ReadI32(start) || !stream.ReadI32(end) || !stream.ReadI32(cursor)) {
        return false;
    }
    if (storedPhase < 0 || storedPhase >= kBattlePhaseCount) return false;
    // One turn of at most a minute. The cursor is not held to it: a joined
    // machine's live playback leaves it at the host's time, past the end of
    // a turn that real time never began.
    if (start > end || static_cast<std::int64_t>(end) - start > kTurnMs) return false;
    float windAngle = 0.0f, windStrength = 0.0f;
    if (!WindField::ReadParameters(stream, windAngle, windStrength) || !mainCamera1.Read(stream) ||
        !overviewCamera1.Read(stream)) {
        return false;
    }
    std::uint8_t second = 0;
    if (!stream.ReadU8(second)) return false;
    if (second != 0) {
        if (!mainCamera2.Read(stream) || !overviewCamera2.Read(stream) || !viewSettings.Read(stream, false)) {
            return false;
        }
    }
    std::vector<LaunchRecord> launches;
    if (!ReadInPlaceList(stream, launches, LaunchRecord::BytesInVersion(fileVersion), &ReadLaunchRecord,
                         fileVersion)) {
        return false;
    }
    std::vector<ReinforcementEntry> groups;
    if (!ReadReinforcementGroups(stream, groups)) return false;
    if (!ReadBattleObjectLists(*this, stream, fileVersion)) return false;
    LoadProgressStep();

    std::uint32_t snapshotBytes = 0;
    if (!stream.ReadU32(snapshotBytes) || snapshotBytes > stream.Remaining()) return false;
    MemoryStream snapshot(snapshotBytes);
    if (snapshotBytes != 0) {
        snapshot.CopyFrom(stream, snapshotBytes);
        if (snapshot.Size() != snapshotBytes) return false;
        // It must read against the objects just loaded (nothing applied).
        snapshot.Seek(0, 0);
        if (!CheckSnapshot(snapshot)) return false;
    }
    // The last record that can be refused: the log is replaced only when
    // the whole list was read.
    if (!ReadEventList(stream, true, fileVersion)) return false;
    LoadProgressStep();

    // Everything was read: it becomes the battle's.
    if (!map->ResolveStoreyBuildings()) return false;
    endRequests[0] = requests[0];
    endRequests[1] = requests[1];
    gMissionParameters = std::move(mission);
    if (storedPhase != kKeepLoaderPhase) SetPhaseRow(storedPhase);
    if (gEnvironment != nullptr) gEnvironment->SetGameTime(static_cast<std::uint32_t>(clock));
    camera = overview != 0 ? static_cast<Camera*>(&overviewCamera1) : static_cast<Camera*>(&mainCamera1);
    turnStart = start;
    turnEnd = end;
    replayCursor = cursor;
    // Its random parts are drawn anew.
    wind.Init(windAngle, windStrength);
    launchQueue = std::move(launches);
    reinforcements = std::move(groups);
    aiPlans.clear();
    supportTargets.clear();
    for (std::int32_t side = 0; side < 2; ++side) {
        for (std::size_t g = 0; g < computer.plans[side].plans.size(); ++g) {
            aiPlans.emplace(AiGroupKey{side, static_cast<std::int32_t>(g)},
                            AiPlanPtr(new AiPlan(std::move(computer.plans[side].plans[g])), &DeletePlan));
        }
        supportTargets.emplace(side, AiSupportPlanPtr(new AiSupportPlan(std::move(computer.support[side])),
                                                      &DeleteSupportPlan));
    }
    // The stored groups take their keys (a group that a unit made while it
    // was read gives way); of two stored under one key the first is kept and
    // the second deleted.
    std::set<AiGroupKey> storedKeys;
    for (std::unique_ptr<AiGroup>& group : computer.groups) {
        const AiGroupKey key{group->side, group->group};
        if (!storedKeys.insert(key).second) continue;
        aiGroups.erase(key);
        aiGroups.emplace(key, AiGroupPtr(group.release(), &DestroyListed<AiGroup>));
    }
    snapshotStream.Seek(0, 0);
    snapshotStream.Truncate();
    if (snapshotBytes != 0) snapshotStream.Write(snapshot.Data(), snapshotBytes);
    // As a snapshot just taken: whole and rewound.
    snapshotStream.Seek(0, 0);
    followedUnit = followedId > 0 ? FindUnitById(followedId) : nullptr;
    FixUpBattleObjectLists(*this);
    for (auto& [key, group] : aiGroups) group->ResolveIds();
    for (LaunchRecord& launch : launchQueue) launch.ResolveIds();
    SetAsideWaitingReinforcements();
    RefreshUnitStructure();
    ListMembersAfterTheirUnits(*this);
    return true;
}
