#include "support/ScenarioStateBlocks.h"

#include <memory>

#include "ai/AiPlanRecords.h"
#include "map/MapSectionBuilder.h"
#include "platform/MemoryStream.h"
#include "turns/ScenarioState.h"
#include "unit/ForceNode.h"

std::vector<std::uint8_t> ScenarioStateBlocks(MapSectionBuilder& map, std::pair<std::int32_t, std::int32_t> objectiveCell) {
    MemoryStream blocks;
    ForceNodeList side0;
    side0.push_back(std::make_unique<ForceNode>());
    MissionParameters mission;
    mission.terrainObjectives[0][0].area.insert(objectiveCell);
    WriteScenarioState(blocks, map, ScenarioAiPlans{}, side0, ForceNodeList{}, mission);
    blocks.CutAndRewind();
    const auto* data = static_cast<const std::uint8_t*>(blocks.Data());
    return std::vector<std::uint8_t>(data, data + blocks.Size());
}
