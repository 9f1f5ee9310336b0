#include "support/ScenarioStateBlocks.h"

#include <memory>

#include "ai/AiPlanRecords.h"
#include "map/MapSectionBuilder.h"
#include "platform/MemoryStream.h"
#include "unit/ForceNode.h"

namespace {

void NextBlock(MemoryStream& blocks, MemoryStream& part) {
    blocks.WriteBlock(part);
    part.Seek(0, 0);
    part.Truncate();
}

}  // namespace

std::vector<std::uint8_t> ScenarioStateBlocks(MapSectionBuilder& map, std::pair<std::int32_t, std::int32_t> objectiveCell) {
    MemoryStream blocks;
    MemoryStream part;
    map.Write(part);
    NextBlock(blocks, part);
    WriteAiPlans(part, ScenarioAiPlans{});  // no computer plans
    part.WriteI16(0);
    NextBlock(blocks, part);
    part.WriteU32(0);
    part.WriteU32(0);
    ForceNodeList list;
    list.push_back(std::make_unique<ForceNode>());
    WriteForceNodeList(part, list);
    WriteForceNodeList(part, ForceNodeList{});
    part.WriteU32(0);  // no reinforcement groups
    NextBlock(blocks, part);
    MissionParameters mission;
    mission.terrainObjectives[0][0].area.insert(objectiveCell);
    mission.Write(part);
    NextBlock(blocks, part);
    blocks.CutAndRewind();
    const auto* data = static_cast<const std::uint8_t*>(blocks.Data());
    return std::vector<std::uint8_t>(data, data + blocks.Size());
}
