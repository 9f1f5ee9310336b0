// Building records and start-of-turn snapshot lists, as saved battles, turn
// files and the network offer carry them; the first byte chooses which.
// A building record either is refused (no building) or makes a building
// whose grids, cells, exits and rows all lie inside their limits and whose
// record writes and reads back to the same bytes. A snapshot list is read
// against a small battle of three buildings: refused whole, or applied with
// every layout and damage state inside its table.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "battle/Battle.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/BuildingTypes.h"
#include "map/EditorStructure.h"
#include "platform/MemoryStream.h"

namespace {

std::vector<std::uint8_t> RecordOf(const Building& b) {
    MemoryStream s;
    b.Write(s);
    return std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size());
}

void CheckBuilding(const Building& b) {
    FUZZ_CHECK(IsBuildingType(b.type) && IsRoofType(b.roofType) && IsConstructionClass(b.constructionClass));
    FUZZ_CHECK(b.damageState >= 0 && b.damageState <= Building::kRubbleState);
    FUZZ_CHECK(b.index >= 0 && b.index < Building::kMostBuildings);
    FUZZ_CHECK(b.gridWidth >= 1 && b.gridWidth < Building::kMostGridCells);
    FUZZ_CHECK(b.gridDepth >= 1 && b.gridDepth < Building::kMostGridCells);
    FUZZ_CHECK(b.storeyCount >= 1 && b.storeyCount <= Building::kMostStoreys);
    FUZZ_CHECK(b.levelCount >= 0 && b.levelCount <= static_cast<std::int32_t>(b.storeys.size()));
    for (const BuildingStorey& storey : b.storeys) {
        FUZZ_CHECK(storey.cells != nullptr && storey.cells->Width() == b.gridWidth &&
                   storey.cells->Depth() == b.gridDepth);
        for (const BuildingSide& side : storey.sides) {
            FUZZ_CHECK(IsWallLayout(side.layout) && IsBalconyType(side.balcony));
            for (const BuildingExit& exit : side.exits) {
                FUZZ_CHECK(storey.cells->Contains(exit.cellX, exit.cellY));
                FUZZ_CHECK(exit.kind >= 0 && exit.kind <= BuildingExit::kBlockedExit);
            }
            for (const BuildingCellRef& c : side.firingCells) FUZZ_CHECK(storey.cells->Contains(c.x, c.y));
            for (const BuildingCellRef& c : side.openingCells) FUZZ_CHECK(storey.cells->Contains(c.x, c.y));
        }
    }
}

void FuzzRecord(MemoryStream& stream) {
    std::unique_ptr<Building> b = Building::ReadFromStream(stream);
    if (b == nullptr) return;
    CheckBuilding(*b);
    // Exercise the geometry a read building answers.
    std::int32_t x = 0, y = 0;
    b->WorldToCell(b->position, x, y);
    (void)b->PackedInteriorPosition(b->position.x, b->position.y, 0);
    (void)b->StoreyAtHeight(b->position.z, true);
    b->ResetStoreyFlags();
    const std::vector<std::uint8_t> first = RecordOf(*b);
    MemoryStream again(static_cast<std::uint32_t>(first.size()));
    again.Write(first.data(), static_cast<std::uint32_t>(first.size()));
    again.Seek(0, 0);
    std::unique_ptr<Building> back = Building::ReadFromStream(again);
    FUZZ_CHECK(back != nullptr && again.Remaining() == 0);
    FUZZ_CHECK(RecordOf(*back) == first);
}

void FuzzSnapshots(MemoryStream& stream) {
    Battle battle(0);
    const std::int32_t types[3] = {1, 2, 10};
    for (std::int32_t i = 0; i < 3; ++i) {
        MapStructure s;
        s.buildingType = types[i];
        s.x = 6 * i;
        s.storeyCount = i + 1;
        s.facadeStyle = 1;
        s.variant = 1;
        s.startsAsRubble = i == 2 ? 1 : 0;
        s.storeys.resize(static_cast<std::size_t>(s.storeyCount));
        for (StructureStorey& storey : s.storeys) {
            for (BuildingSideSpec& side : storey.sides) side.layout = 2;
        }
        std::unique_ptr<Building> b = Building::FromPlacement(i, s);
        FUZZ_CHECK(b != nullptr && battle.AddBuilding(b.get()));
        b.release();
    }
    if (ReadBuildingSnapshots(stream) != BuildingRecordResult::kRead) return;
    FUZZ_CHECK(battle.lists.standingBuildings.size() + battle.lists.collapsedBuildings.size() >= 3);
    for (const Building* b : battle.lists.buildings) {
        FUZZ_CHECK(b->damageState >= 0 && b->damageState <= Building::kRubbleState);
        for (const BuildingStorey& storey : b->storeys) {
            for (const BuildingSide& side : storey.sides) FUZZ_CHECK(IsWallLayout(side.layout));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFromTheSameState();
    if (size < 1 || size > (1u << 20)) return 0;
    MemoryStream stream(static_cast<std::uint32_t>(size - 1));
    stream.Write(data + 1, static_cast<std::uint32_t>(size - 1));
    stream.Seek(0, 0);
    if ((data[0] & 1) == 0) {
        FuzzRecord(stream);
    } else {
        FuzzSnapshots(stream);
    }
    return 0;
}
