#include "FirstScenario.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "DataFiles.h"
#include "FirstMap.h"
#include "ai/AiPlanRecords.h"
#include "app/GameFileKinds.h"
#include "application/Application.h"
#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "map/MapSectionBuilder.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "turns/Briefing.h"
#include "turns/MissionParameters.h"
#include "turns/ScenarioHeader.h"
#include "turns/ScenarioState.h"
#include "unit/ForceNode.h"

namespace datamaker {

namespace {

// The first map's window in the 500 x 500 grid (FirstMap.cpp).
constexpr std::int32_t kOrigin = 100;
constexpr std::int32_t kSize = 250;
constexpr float kTileMetres = 8.0f;
constexpr std::int32_t kPictureSide = 166;
// The filler's bytes come from the shared generator: the same file on every run.
constexpr std::uint32_t kFillerSeed = 20080510;

// The ground types' colours seen from above (R | G << 8 | B << 16), by row
// of kGroundTypes.
constexpr std::array<std::uint32_t, 11> kGroundColours = {
    0x3a5a78, 0x4a8a3c, 0x407a2f, 0xdcc88c, 0x5a4a2a, 0xa09a8a, 0x787870, 0x909090, 0x4ab0c8, 0x607050, 0xb06030,
};
constexpr std::uint32_t kFeatureColour = 0x504840;
constexpr std::uint32_t kTreeColour = 0x264a1f;
constexpr std::uint32_t kOpaque = 0xff000000u;

// Half the colour, with a tint added in the free half.
std::uint32_t Tinted(std::uint32_t colour, std::uint32_t tint) { return (colour & 0xfefefe) / 2 + tint; }

// The map's ground from above, north up, one pixel about 1.5 tiles, with
// the set-up zones tinted (blue west, red east).
std::unique_ptr<Image> MapPicture(const MapSectionBuilder& map) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kPictureSide) * kPictureSide);
    for (std::int32_t py = 0; py < kPictureSide; ++py) {
        for (std::int32_t px = 0; px < kPictureSide; ++px) {
            const MapTile& tile = map.data.TileAt(px * kSize / kPictureSide, py * kSize / kPictureSide);
            std::uint32_t colour = kGroundColours[static_cast<std::size_t>(tile.groundType) % kGroundColours.size()];
            if (tile.featurePiece != 0) colour = kFeatureColour;
            if (tile.treeGroup != 0) colour = kTreeColour;
            if (tile.zone == 1) colour = Tinted(colour, 0x600000);
            if (tile.zone == 4) colour = Tinted(colour, 0x000060);
            pixels[static_cast<std::size_t>(py) * kPictureSide + px] = colour | kOpaque;
        }
    }
    MemoryStream bmp;
    if (!WriteBmp24(bmp, kPictureSide, kPictureSide, pixels.data())) return nullptr;
    return Image::FromBytes(bmp.Data(), bmp.Size(), Image::kNoRectangleTexture);
}

void DescribeScenario(ScenarioHeader& header) {
    header.battleType = 5;   // blue attack
    header.environment = 2;  // village
    header.timeOfDay = 1;    // day
    header.scenarioSize = 1; // small
    header.title = "The Road to Eastbrook";
    // The name the scenario is saved under, as a save of the program keeps
    // it: the save screen numbers the games saved from it after it.
    header.note = "first scenario";
    header.description =
        "A blue company pushes east along the paved road to take the village of Eastbrook and the "
        "crossing of the stream before the red force can dig in.";
    header.region = 0;
    header.year = 2008;
    header.month = 4;  // May, counted from 0
    header.day = 10;
    header.startTime = 540;
    header.temperature = 2;
    header.emailStartSide = 0;
    header.nation = {1, 2};
}

void WriteBriefing(Briefing& briefing) {
    briefing.texts[0] = {
        "Red forces have moved into Eastbrook overnight and hold the houses along the road.",
        "Take the village and the road crossing east of the stream.",
        "Advance along the road with both teams; keep to the hedges north of it.",
        "No support is available.",
        "Company headquarters follows the lead team.",
        "The bridge over the stream is the only crossing for vehicles."};
    briefing.texts[1] = {
        "Blue forces are advancing from the west along the paved road.",
        "Hold Eastbrook until relieved.",
        "Defend from the houses; watch the road and the lane to the north.",
        "No support is available.",
        "The platoon leader stays with the team in the village.",
        "Mill Hill overlooks the whole approach."};
}

// The side the computer's plans are written for: red defends the village.
constexpr std::int32_t kComputerSide = 1;
// Its teams, one computer group each, and the rows they stand on in the
// set-up zone (columns 230 to 249, rows 100 to 149 of the map).
constexpr std::int32_t kComputerGroups = 3;
constexpr std::int32_t kTeamRow = 118;
constexpr std::int32_t kTeamSpacing = 14;
// Per side (blue, red): the company and platoon rows of the formation
// types, the team type of the platoon's teams and the squad type of its
// squad (blue a rifle team and a fire team, red an assault section).
struct SideTypes {
    std::int32_t company, platoon, team, squad;
};
constexpr SideTypes kSideTypes[2] = {{211, 210, 1, 1}, {241, 240, 413, 66}};

// A point of the battle map: the middle of the window's tile, in metres
// from the window's corner (force locations are the battle map's, which
// starts at the window).
float TileMiddle(std::int32_t tile) { return (static_cast<float>(tile) + 0.5f) * kTileMetres; }

// A leaf of the side's formation with the attributes both sides share and
// its own seeds, standing on the tile.
std::unique_ptr<ForceNode> Element(std::int32_t kind, std::int32_t type, std::int32_t number, std::int32_t side,
                                   std::int32_t column, std::int32_t row, float facing) {
    auto node = std::make_unique<ForceNode>();
    node->kind = kind;
    node->type = type;
    node->number = number;
    node->serviceBranch = 1;
    node->attributes.experience = 2;
    node->attributes.motivation = 3;
    node->attributes.equipmentQuality = 2;
    node->attributes.fitness = 1;
    node->attributes.headcount = 5;
    node->attributes.supply = 4;
    node->location.facing = facing;
    node->location.x = TileMiddle(column);
    node->location.y = TileMiddle(row);
    node->location.deployed = true;
    // Fixed seeds: the forces come out the same in every battle.
    node->seedA = 1000 * (side + 1) + 10 * kind + number;
    node->seedB = 2000 * (side + 1) + 10 * kind + number;
    return node;
}

// A company of the side with one platoon standing in its set-up zone:
// teams (blue two, red one per computer group) side by side across the
// road, the first of them heading the platoon, and a squad between the
// first two. The computer's teams carry their group numbers, its squad
// group 0.
ForceNodeList SideForces(std::int32_t side) {
    const SideTypes& types = kSideTypes[side];
    const std::int32_t column = side == 0 ? 10 : kSize - 10;
    const float facing = side == 0 ? 0.0f : std::numbers::pi_v<float>;
    const std::int32_t teams = side == kComputerSide ? kComputerGroups : 2;
    auto formationNode = [&](std::int32_t type, std::int32_t seed) {
        auto node = std::make_unique<ForceNode>();
        node->kind = ForceNodeKind::kFormation;
        node->type = type;
        node->serviceBranch = 1;
        node->number = 1;
        node->seedA = seed;
        return node;
    };
    auto formation = formationNode(types.company, 1000 * (side + 1));
    auto platoon = formationNode(types.platoon, 1000 * (side + 1) + 1);
    auto adopt = [&](std::unique_ptr<ForceNode> child) {
        child->parent = platoon.get();
        platoon->children.push_back(std::move(child));
    };
    for (std::int32_t i = 0; i < teams; ++i) {
        auto team = Element(ForceNodeKind::kTeam, types.team, i + 1, side, column, kTeamRow + kTeamSpacing * i, facing);
        if (side == kComputerSide) team->groupBytes[ForceNode::kComputerGroupByte] = static_cast<std::uint8_t>(i);
        adopt(std::move(team));
    }
    const std::int32_t squadColumn = side == 0 ? column + 4 : column - 4;
    adopt(Element(ForceNodeKind::kSquad, types.squad, 1, side, squadColumn, kTeamRow + kTeamSpacing / 2, facing));
    platoon->parent = formation.get();
    formation->children.push_back(std::move(platoon));
    ForceNodeList list;
    list.push_back(std::move(formation));
    return list;
}

// The map's tiles x0..x1 by y0..y1 (inclusive) as plans store them: in the
// grid's tiles, which reading moves by the map's origin.
TileArea Tiles(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    TileArea area;
    for (std::int32_t x = x0; x <= x1; ++x) {
        for (std::int32_t y = y0; y <= y1; ++y) area.emplace(kOrigin + x, kOrigin + y);
    }
    return area;
}

// Where the group's team stands at the start, inside the set-up zone.
TileArea Placement(std::int32_t group) {
    const std::int32_t row = kTeamRow + kTeamSpacing * group;
    return Tiles(kSize - 16, row - 4, kSize - 9, row + 3);
}

AiOrder Order(TileArea area, std::int32_t speed, std::int32_t posture, std::int32_t occupation,
              std::int32_t earliestAdvance, std::int32_t endTime) {
    AiOrder order;
    InitAiOrder(order);
    order.area = std::move(area);
    order.speed = speed;
    order.posture = posture;
    order.buildingOccupation = occupation;
    order.earliestAdvance = earliestAdvance;
    order.endTime = endTime;
    return order;
}

// A group's plan: its placement, then two advances.
AiPlan Plan(std::int32_t group, AiOrder first, AiOrder second) {
    AiOrder placement;
    InitAiOrder(placement);
    placement.area = Placement(group);
    return AiPlan{{std::move(placement), std::move(first), std::move(second)}};
}

// Red's plans: two alternatives, the second drawn four times as often, and
// an opening bombardment of blue's approach.
ScenarioAiPlans ComputerPlans() {
    const TileArea villageSouth = Tiles(138, 121, 152, 124);
    const TileArea villageNorth = Tiles(138, 126, 152, 129);
    const TileArea millHill = Tiles(192, 188, 207, 202);
    const TileArea millHillCrest = Tiles(197, 192, 203, 198);
    ScenarioAiPlans plans;
    // Forward: the village, then the crossing, the lane and the hill.
    AiPlanSet forward;
    forward.weightClass = 1;
    forward.plans = {
        Plan(0, Order(villageSouth, 2, 2, 2, 0, 240), Order(Tiles(64, 121, 72, 129), 1, 4, 2, 600, 900)),
        Plan(1, Order(villageNorth, 2, 2, 3, 0, 240), Order(Tiles(150, 136, 154, 146), 1, 3, 2, 600, 900)),
        Plan(2, Order(millHill, 3, 2, 2, 0, 300), Order(millHillCrest, 1, 8, 2, 300, 900)),
    };
    // Held back: the hedges and the road east of the village, then the
    // houses; the hill held throughout.
    AiPlanSet heldBack;
    heldBack.weightClass = 3;
    heldBack.plans = {
        Plan(0, Order(Tiles(166, 96, 172, 104), 3, 1, 2, 0, 180), Order(villageSouth, 2, 5, 1, 600, 900)),
        Plan(1, Order(Tiles(158, 122, 168, 128), 4, 1, 2, 0, 120), Order(villageNorth, 2, 6, 3, 300, 600)),
        Plan(2, Order(millHill, 2, 2, 2, 0, 300), Order(millHillCrest, 2, 3, 2, 0, 900)),
    };
    plans.sides[kComputerSide] = {std::move(forward), std::move(heldBack)};
    for (std::int32_t side = 0; side < 2; ++side) plans.support[side].side = side;
    AiSupportTarget road;
    road.kind = 0;
    road.area = Tiles(30, 120, 45, 130);
    AiSupportTarget meadows;
    meadows.kind = 2;
    meadows.area = Tiles(31, 55, 54, 65);
    plans.support[kComputerSide].targets = {std::move(road), std::move(meadows)};
    return plans;
}

}  // namespace

bool MakeFirstScenario(const std::filesystem::path& data) {
    SeedRandom(kFillerSeed);
    MapSectionBuilder map(kOrigin, kOrigin, kSize, kSize);
    BuildFirstMap(map);

    ScenarioHeader header;
    DescribeScenario(header);
    header.picture = MapPicture(map);
    Briefing briefing;
    WriteBriefing(briefing);
    // Both sides' first picture is the map.
    for (auto& side : briefing.pictures) side[0] = MapPicture(map);
    MissionParameters mission;
    mission.startTime = header.startTime;

    MemoryStream image;
    WriteGameFileHeader(image, kScenarioKind, kGameFileVersion, true, 0, false);
    MemoryStream block;
    header.Write(block);
    image.WriteBlock(block);
    MemoryStream stored;
    briefing.WriteStoredScenario(stored, nullptr);
    image.WriteBlock(stored);

    MemoryStream state;
    Application::WriteFillerLeadIn(state);
    state.WriteU8(0);  // no player block
    state.WriteU8(0);  // a scenario state follows
    state.WriteI16(static_cast<std::int16_t>(kGameFileVersion));
    WriteScenarioState(state, map, ComputerPlans(), SideForces(0), SideForces(1), mission);
    state.WriteU8(0);  // no campaign
    Application::WriteFillerTrailer(state);
    if (!image.WriteCompressed(state)) return false;
    return WriteDataFile(data / "scenarios" / kFirstScenarioFile, image.Data(), image.Size());
}

}  // namespace datamaker
