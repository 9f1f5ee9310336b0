// The scenario records at the front of every game file and its stored
// scenario: the header (read as a file of version 45 or 52 stores it), the
// briefing, the mission (as versions 52, 46, 41 or 40 store it, as a
// scenario or a saved battle), the computer's plan block (version 52 or 1;
// what it takes lies in the plan tables) or the reinforcement groups, as the
// first input byte chooses. An accepted record is written
// again; that must read back and write the same bytes a second time.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "ai/AiPlanRecords.h"
#include "battle/Battle.h"
#include "battle/ReinforcementRecords.h"
#include "platform/MemoryStream.h"
#include "turns/Briefing.h"
#include "turns/MissionParameters.h"
#include "turns/ScenarioHeader.h"

namespace {

constexpr std::int32_t kNations = 5;

template <typename Record, typename ReadFn>
void CheckRewrite(const Record& record, ReadFn read) {
    MemoryStream first;
    record.Write(first);
    first.Seek(0, 0);
    Record again;
    FUZZ_CHECK(read(again, first));
    FUZZ_CHECK(first.Remaining() == 0);
    MemoryStream second;
    again.Write(second);
    FUZZ_CHECK(second.Size() == first.Size());
    FUZZ_CHECK(std::memcmp(second.Data(), first.Data(), first.Size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const std::uint8_t choice = data[0];
    MemoryStream stream(static_cast<std::uint32_t>(size - 1));
    if (size > 1) stream.Write(data + 1, static_cast<std::uint32_t>(size - 1));
    stream.Seek(0, 0);
    if ((choice & 128) != 0) {
        std::vector<ReinforcementEntry> groups;
        if (!ReadReinforcementGroups(stream, groups)) return 0;
        MemoryStream first;
        WriteReinforcementGroups(first, groups);
        first.Seek(0, 0);
        std::vector<ReinforcementEntry> again;
        FUZZ_CHECK(ReadReinforcementGroups(first, again) && again.size() == groups.size());
    } else if ((choice & 64) != 0) {
        ScenarioAiPlans plans;
        if (!ReadAiPlans(stream, (choice & 8) != 0 ? 1 : 52, plans)) return 0;
        // What was taken indexes the plan tables directly.
        for (const auto& side : plans.sides) {
            for (const AiPlanSet& set : side) {
                for (const AiPlan& plan : set.plans) {
                    for (const AiOrder& order : plan.orders) {
                        FUZZ_CHECK(order.speed >= 0 && order.speed < kAiSpeedCount);
                        FUZZ_CHECK(order.posture >= 0 && order.posture < kAiPostureCount);
                        FUZZ_CHECK(order.buildingOccupation >= 0);
                    }
                }
            }
        }
        for (const AiSupportPlan& support : plans.support) {
            for (const AiSupportTarget& target : support.targets) {
                FUZZ_CHECK(target.kind >= 0 && target.kind < kAiSupportTargetKindCount);
            }
        }
        MemoryStream first;
        WriteAiPlans(first, plans);
        first.Seek(0, 0);
        ScenarioAiPlans again;
        FUZZ_CHECK(ReadAiPlans(first, 52, again));
        FUZZ_CHECK(first.Remaining() == 0);
    } else if ((choice & 4) != 0) {
        static constexpr std::int32_t kVersions[4] = {52, 46, 41, 40};
        const std::int32_t version = kVersions[(choice >> 3) & 3];
        const bool scenario = (choice & 32) != 0;
        MissionParameters mission;
        if (!mission.Read(stream, version, scenario)) return 0;
        FUZZ_CHECK(mission.gameLength + mission.extraTime <= MissionParameters::kMostMinutes);
        mission.PlaceObjectiveMarkers();
        CheckRewrite(mission, [](MissionParameters& m, Stream& s) { return m.Read(s, 52, false); });
    } else if ((choice & 1) == 0) {
        const std::int32_t version = (choice & 2) != 0 ? 45 : 52;
        ScenarioHeader header;
        if (!header.Read(stream, version, kNations)) return 0;
        CheckRewrite(header, [](ScenarioHeader& h, Stream& s) { return h.Read(s, 52, kNations); });
    } else {
        Briefing briefing;
        if (!briefing.Read(stream)) return 0;
        CheckRewrite(briefing, [](Briefing& b, Stream& s) { return b.Read(s); });
    }
    return 0;
}
