#include "turns/ScenarioState.h"

#include "ai/AiPlanRecords.h"
#include "map/MapSectionBuilder.h"
#include "platform/MemoryStream.h"
#include "turns/MissionParameters.h"

namespace {

// The part as a block of the stream; the part is emptied for the next.
void AppendBlock(Stream& stream, MemoryStream& part) {
    stream.WriteBlock(part);
    part.Seek(0, 0);
    part.Truncate();
}

}  // namespace

void WriteScenarioState(Stream& stream, MapSectionBuilder& map, const ScenarioAiPlans& plans,
                        const ForceNodeList& side0, const ForceNodeList& side1, const MissionParameters& mission) {
    MemoryStream part;
    map.Write(part);
    AppendBlock(stream, part);
    WriteAiPlans(part, plans);
    part.WriteI16(0);
    AppendBlock(stream, part);
    part.WriteU32(0);
    part.WriteU32(0);
    WriteForceNodeList(part, side0);
    WriteForceNodeList(part, side1);
    part.WriteU32(0);  // no reinforcement groups
    AppendBlock(stream, part);
    mission.Write(part);
    AppendBlock(stream, part);
}
