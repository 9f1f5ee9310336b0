#include "ai/AiPlanRecords.h"

#include <algorithm>
#include <utility>

#include "map/BattleMap.h"
#include "map/IntPairSet.h"
#include "platform/Stream.h"
#include "turns/SignedFields.h"

namespace {

// Smallest records: an order with an empty area, a plan, a plan set, a
// support target.
constexpr std::uint64_t kOrderBytes = 19 + 4;
constexpr std::uint64_t kPlanBytes = 4;
constexpr std::uint64_t kPlanSetBytes = 2 + 4;
constexpr std::uint64_t kTargetBytes = 1 + 4 + 4;
// Support plans are stored from this version on.
constexpr std::int32_t kFirstSupportVersion = 2;

bool CountFits(Stream& stream, std::uint32_t count, std::uint64_t each) {
    return static_cast<std::uint64_t>(count) * each <= stream.Remaining();
}

template <class Record>
bool ReadList(Stream& stream, std::vector<Record>& out, std::uint64_t each, bool (*read)(Stream&, Record&)) {
    std::uint32_t count = 0;
    if (!stream.ReadU32(count) || !CountFits(stream, count, each)) return false;
    std::vector<Record> records(count);
    for (Record& record : records) {
        if (!read(stream, record)) return false;
    }
    out = std::move(records);
    return true;
}

bool InTable(std::int32_t row, std::int32_t rows) { return row >= 0 && row < rows; }

bool ReadTarget(Stream& stream, AiSupportTarget& target) {
    AiSupportTarget t;
    if (!ReadByteField(stream, t.kind) || !InTable(t.kind, kAiSupportTargetKindCount) || !stream.ReadI32(t.value) ||
        !ReadAnyIntPairSet(stream, t.area)) {
        return false;
    }
    target = std::move(t);
    return true;
}

}  // namespace

const AiSupportTargetKind kAiSupportTargetKinds[kAiSupportTargetKindCount] = {
    {0, 1.0f, 1}, {1, 0.5f, 2}, {2, 0.25f, 3}, {3, 0.65f, 4},
};

const AiSupportTargetKind& AiSupportTargetKindRow(std::int32_t kind) {
    return kAiSupportTargetKinds[std::clamp(kind, 0, kAiSupportTargetKindCount - 1)];
}

void WriteAiOrder(Stream& stream, const AiOrder& order) {
    stream.WriteU8(order.dismount ? 1 : 0);
    stream.WriteI16(static_cast<std::int16_t>(order.speed));
    stream.WriteI16(static_cast<std::int16_t>(order.buildingOccupation));
    stream.WriteI16(static_cast<std::int16_t>(order.posture));
    stream.WriteI32(order.earliestAdvance);
    stream.WriteI32(order.endTime);
    stream.WriteI32(order.tag);
    WriteIntPairSet(stream, order.area);
}

bool ReadAiOrder(Stream& stream, AiOrder& order) {
    AiOrder o;
    InitAiOrder(o);
    std::uint8_t dismount = 0;
    if (!stream.ReadU8(dismount) || !ReadShortField(stream, o.speed) ||
        !ReadShortField(stream, o.buildingOccupation) || !ReadShortField(stream, o.posture) ||
        !stream.ReadI32(o.earliestAdvance) || !stream.ReadI32(o.endTime) ||
        !stream.ReadI32(o.tag)) {
        return false;
    }
    // Checked before the area is read: a refused order makes nothing more.
    if (!InTable(o.speed, kAiSpeedCount) || !InTable(o.posture, kAiPostureCount) || o.buildingOccupation < 0) {
        return false;
    }
    if (!ReadAnyIntPairSet(stream, o.area)) return false;
    o.dismount = dismount != 0;
    order = std::move(o);
    return true;
}

void WriteAiPlan(Stream& stream, const AiPlan& plan) {
    stream.WriteU32(static_cast<std::uint32_t>(plan.orders.size()));
    for (const AiOrder& order : plan.orders) WriteAiOrder(stream, order);
}

bool ReadAiPlan(Stream& stream, AiPlan& plan) {
    std::vector<AiOrder> orders;
    if (!ReadList(stream, orders, kOrderBytes, &ReadAiOrder)) return false;
    // The first order stays even with an empty area; later empty ones go.
    AiPlan read;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        if (i == 0 || !orders[i].area.empty()) read.orders.push_back(std::move(orders[i]));
    }
    plan = std::move(read);
    return true;
}

void WriteAiPlanSet(Stream& stream, const AiPlanSet& set) {
    stream.WriteI16(static_cast<std::int16_t>(set.weightClass));
    stream.WriteU32(static_cast<std::uint32_t>(set.plans.size()));
    for (const AiPlan& plan : set.plans) WriteAiPlan(stream, plan);
}

bool ReadAiPlanSet(Stream& stream, AiPlanSet& set) {
    AiPlanSet read;
    if (!ReadShortField(stream, read.weightClass) || !ReadList(stream, read.plans, kPlanBytes, &ReadAiPlan)) {
        return false;
    }
    set = std::move(read);
    return true;
}

void WriteAiSupportPlan(Stream& stream, const AiSupportPlan& plan) {
    stream.WriteI8(static_cast<std::int8_t>(plan.side));
    stream.WriteU32(static_cast<std::uint32_t>(plan.targets.size()));
    for (const AiSupportTarget& target : plan.targets) {
        stream.WriteI8(static_cast<std::int8_t>(target.kind));
        stream.WriteI32(target.value);
        WriteIntPairSet(stream, target.area);
    }
}

bool ReadAiSupportPlan(Stream& stream, AiSupportPlan& plan) {
    AiSupportPlan read;
    if (!ReadByteField(stream, read.side) || !ReadList(stream, read.targets, kTargetBytes, &ReadTarget)) return false;
    plan = std::move(read);
    return true;
}

void WriteAiPlans(Stream& stream, const ScenarioAiPlans& plans) {
    for (const auto& side : plans.sides) {
        stream.WriteU32(static_cast<std::uint32_t>(side.size()));
        for (const AiPlanSet& set : side) WriteAiPlanSet(stream, set);
    }
    for (const AiSupportPlan& support : plans.support) WriteAiSupportPlan(stream, support);
}

bool ReadAiPlans(Stream& stream, std::int32_t version, ScenarioAiPlans& plans) {
    ScenarioAiPlans read;
    for (auto& side : read.sides) {
        if (!ReadList(stream, side, kPlanSetBytes, &ReadAiPlanSet)) return false;
    }
    if (version >= kFirstSupportVersion) {
        for (AiSupportPlan& support : read.support) {
            if (!ReadAiSupportPlan(stream, support)) return false;
        }
    }
    plans = std::move(read);
    return true;
}

void ShiftTileArea(TileArea& area, std::int32_t dx, std::int32_t dy) {
    const std::int64_t columns = gBattleMap != nullptr ? gBattleMap->locationGrid.tilesPerRow : INT32_MAX;
    const std::int64_t rows = gBattleMap != nullptr ? gBattleMap->locationGrid.tilesPerColumn : INT32_MAX;
    const std::int64_t lowest = gBattleMap != nullptr ? 0 : INT32_MIN;
    TileArea shifted;
    for (const auto& [x, y] : area) {
        const std::int64_t nx = static_cast<std::int64_t>(x) + dx;
        const std::int64_t ny = static_cast<std::int64_t>(y) + dy;
        if (nx < lowest || ny < lowest || nx >= columns || ny >= rows) continue;
        shifted.emplace(static_cast<std::int32_t>(nx), static_cast<std::int32_t>(ny));
    }
    area = std::move(shifted);
}

void ShiftAiPlanSet(AiPlanSet& set, std::int32_t dx, std::int32_t dy) {
    for (AiPlan& plan : set.plans) {
        for (AiOrder& order : plan.orders) ShiftTileArea(order.area, dx, dy);
    }
}

void ShiftAiSupportPlan(AiSupportPlan& plan, std::int32_t dx, std::int32_t dy) {
    for (AiSupportTarget& target : plan.targets) ShiftTileArea(target.area, dx, dy);
}

void ClearAiSupportPlan(AiSupportPlan& plan) { plan.targets.clear(); }

std::int32_t PlanSetWeight(std::int32_t weightClass) {
    switch (weightClass) {
    case 0: return 0;
    case 2: return 2;
    case 3: return 4;
    default: return 1;
    }
}
