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

// A formation of two teams of the side, the teams side by side in the
// side's set-up zone across the road; points in the grid's metres.
ForceNodeList SideForces(std::int32_t side) {
    const std::int32_t column = side == 0 ? 10 : kSize - 10;
    const float facing = side == 0 ? 0.0f : std::numbers::pi_v<float>;
    auto formation = std::make_unique<ForceNode>();
    formation->kind = ForceNodeKind::kFormation;
    formation->type = 1;
    formation->serviceBranch = 1;
    for (std::int32_t i = 0; i < 2; ++i) {
        auto team = std::make_unique<ForceNode>();
        team->kind = ForceNodeKind::kTeam;
        team->type = 1;
        team->number = i + 1;
        team->serviceBranch = 1;
        team->attributes.experience = 2;
        team->attributes.motivation = 3;
        team->attributes.equipmentQuality = 2;
        team->attributes.fitness = 1;
        team->attributes.headcount = 5;
        team->attributes.supply = 4;
        team->location.facing = facing;
        team->location.x = (static_cast<float>(kOrigin + column) + 0.5f) * kTileMetres;
        team->location.y = (static_cast<float>(kOrigin + 118 + 14 * i) + 0.5f) * kTileMetres;
        team->parent = formation.get();
        formation->children.push_back(std::move(team));
    }
    ForceNodeList list;
    list.push_back(std::move(formation));
    return list;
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
    WriteScenarioState(state, map, ScenarioAiPlans{}, SideForces(0), SideForces(1), mission);
    state.WriteU8(0);  // no campaign
    Application::WriteFillerTrailer(state);
    if (!image.WriteCompressed(state)) return false;
    return WriteDataFile(data / "scenarios" / kFirstScenarioFile, image.Data(), image.Size());
}

}  // namespace datamaker
