// The sky through a recording output: what it loads and compiles when made
// (the haze level's dome), the sky camera's planes, the drawing order with
// and without cloud layers (no layer: the dome in the sky colour; an opaque
// low layer hides the dome and the high layer), the clouds' texture modes
// and scrolls (a layer of drift time 0 is clamped and never moves), the
// horizon panels' lists, the ground plane's height and the horizon's depth
// pass, and what it releases when deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Camera.h"
#include "gfx/TextureCache.h"
#include "model/Sprite.h"
#include "scene/Sky.h"
#include "support/RecordingSkyOutput.h"

namespace {

using Log = std::vector<std::string>;

// The sky writes to the given output even while it is being deleted, so the output has to outlive
// it. The tests declare the output first, and the sky therefore goes before it.
std::unique_ptr<Sky> MakeSky(RecordingSkyOutput& out, std::int32_t haze = 0) {
    // A 2 km map seen as the battle's set-up sees it.
    return std::make_unique<Sky>(2008, 6, 1, 9.0f, 33.5f, haze, nullptr, 2000.0f, 800.0f, 0.0f, 10.0f, 0.5f, &out);
}

// Matches a whole log entry, never a prefix, so a search for "call 1" is not satisfied by "call
// 12".
bool Contains(const Log& log, const std::string& entry) { return std::find(log.begin(), log.end(), entry) != log.end(); }

// Builds the log entry the recorder is expected to write for a texture: the name, the mipmap
// filter, then the wrap modes across and up. Tests compare it as text, so the spacing and order of
// the fields count.
std::string Load(const std::string& name, int wrapS, int wrapT) {
    return "load " + name + " " + std::to_string(kTextureGeneratedMipmaps) + " " + std::to_string(wrapS) + " " +
           std::to_string(wrapT);
}

TEST(Sky, ItIsMadeWithTheHazeLevelsDomeAndTheLensFlares) {
    // Indexed by haze level, so the order of the names is part of what is tested.
    const char* domes[] = {"worldbox sky", "worldbox sky haze", "worldbox sky thick haze"};
    for (std::int32_t haze = 0; haze < 3; ++haze) {
        SCOPED_TRACE(haze);
        RecordingSkyOutput out;
        const auto sky = MakeSky(out, haze);
        // The first two entries are checked by position: the dome's texture is loaded before its
        // list is compiled. That list gets number 1, which is why other tests look for "call 1"
        // when they ask whether the dome was drawn.
        EXPECT_EQ(out.log[0], Load(domes[haze], kWrapMirroredRepeat, kWrapClampToEdge));
        EXPECT_EQ(out.log[1], "compile 0 1");
        EXPECT_FALSE(out.compiled[1].alphaStates) << "the dome is drawn as its texture is";
        EXPECT_TRUE(Contains(out.log, "flares on"));
        EXPECT_EQ(sky->List(Sky::kDomeList), 1u);
        EXPECT_EQ(sky->HazeLevel(), haze);
        // Full daylight in the haze level's full-day colour.
        EXPECT_FLOAT_EQ(sky->SkyColour()[0], kSkyHazeLevels[haze].fullDayRed);
        EXPECT_FLOAT_EQ(sky->LightLevel(), 1.0f);
    }
    RecordingSkyOutput out;
    EXPECT_EQ(MakeSky(out, 7)->HazeLevel(), 2) << "held to the table";
}

TEST(Sky, NoCloudLayerDrawsTheDomeInTheSkyColourThenTheHorizon) {
    RecordingSkyOutput out;
    auto sky = MakeSky(out);
    sky->SetHorizonTextures("mountains", 0.52f);
    PerspectiveCamera camera;
    // Taken after the set-up, so that the loads and compiles stay out of the exact comparison
    // below.
    const std::size_t from = out.log.size();
    sky->Draw(camera);
    // With neither cloud layer set, nothing is drawn between "push" and "pop". The sky colour
    // applies to the dome alone: white is set again before the horizon panels. The near plane goes
    // to 200 for the sky and back to 1 once the main camera is applied again.
    const Log expected = {"begin",
                          "camera near 200",
                          "colour 0.60 1.00 1.00",
                          "call 1",
                          "colour 1.00 1.00 1.00",
                          "push",
                          "pop",
                          "colour 1.00 1.00 1.00",
                          "call " + std::to_string(sky->List(Sky::kHorizonEastList)),
                          "call " + std::to_string(sky->List(Sky::kHorizonNorthList)),
                          "call " + std::to_string(sky->List(Sky::kHorizonWestList)),
                          "call " + std::to_string(sky->List(Sky::kHorizonSouthList)),
                          "end",
                          "camera near 1"};
    EXPECT_EQ(out.Since(from), expected);
    // The sky camera: the main camera's copy with planes out to the clouds.
    EXPECT_FLOAT_EQ(sky->SkyCamera().nearDistance, 200.0f);
    // Five per cent beyond the high shell's radius, so nothing drawn within that distance is cut
    // off by the far plane.
    EXPECT_FLOAT_EQ(sky->SkyCamera().farDistance, 1.05f * sky->HighShell().radius);
    EXPECT_EQ(out.current, &camera) << "the main camera applied again";
}

TEST(Sky, AnOpaqueLowLayerHidesTheDomeAndTheHighLayer) {
    RecordingSkyOutput out;
    // The alpha mode the recorder reports for each picture name. "overcast clouds" is left out on
    // purpose, as the second case needs a picture without an entry.
    out.alphaModes = {{"alpha clouds", 2}, {"alpha clouds2", 2}};
    auto sky = MakeSky(out);
    sky->SetHighClouds("alpha clouds", 500.0f, 0.0f);
    // Read once, because only the low layer changes in the loop; the high layer and its list stay
    // as they are here.
    const std::uint32_t high = sky->List(Sky::kHighCloudList);
    PerspectiveCamera camera;
    struct Case {
        const char* low;
        bool domeShown;
        bool highShown;
    } cases[] = {
        {"alpha clouds2", true, true},
        // A missing picture reads as opaque black: it hides the sky too.
        {"overcast clouds", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        sky->SetLowClouds(c.low, 250.0f, 0.0f, 7.0f);
        // Read after the layer is set, so the test does not depend on the list keeping its number
        // from one texture to the next.
        const std::uint32_t low = sky->List(Sky::kLowCloudList);
        const std::size_t from = out.log.size();
        sky->Draw(camera);
        const Log drawn = out.Since(from);
        EXPECT_EQ(Contains(drawn, "call 1"), c.domeShown);
        EXPECT_EQ(Contains(drawn, "call " + std::to_string(high)), c.highShown);
        EXPECT_TRUE(Contains(drawn, "call " + std::to_string(low)));
        // The clouds are drawn in the day's grey.
        const auto push = std::find(drawn.begin(), drawn.end(), "push");
        // The entry before "push" is read next, so there must be one; the assertion ends the test
        // instead of stepping in front of the log.
        ASSERT_NE(push, drawn.begin());
        EXPECT_EQ(*(push - 1), "colour 1.00 1.00 1.00");
    }
}

TEST(Sky, CloudLayersScrollOnlyWithADriftTime) {
    RecordingSkyOutput out;
    out.alphaModes = {{"alpha clouds", 2}};
    auto sky = MakeSky(out);
    // Still: clamped, no speed, no offset.
    sky->SetHighClouds("alpha clouds", 0.0f, 1.0f);
    // The last matching load is the one just made. "load alpha clouds" is also the beginning of
    // "load alpha clouds2", so the high layer's checks have to come before the low layer is set.
    EXPECT_EQ(out.Starting("load alpha clouds").back(), Load("alpha clouds", kWrapClampToEdge, kWrapClampToEdge));
    EXPECT_FLOAT_EQ(sky->HighCloudScroll().Speed(), 0.0f);
    // A copy is moved on, which leaves the sky's own scroll untouched. With a speed of 0 even a
    // large step must give no offset.
    TextureScroll still = sky->HighCloudScroll();
    still.Update(600000);
    EXPECT_FLOAT_EQ(still.U(), 0.0f);
    EXPECT_FLOAT_EQ(still.V(), 0.0f);
    // Drifting: repeated, one texture width in 500 minutes.
    sky->SetHighClouds("alpha clouds", 500.0f, 1.0f);
    EXPECT_EQ(out.Starting("load alpha clouds").back(), Load("alpha clouds", kWrapRepeat, kWrapRepeat));
    EXPECT_TRUE(Contains(out.log, "release alpha clouds")) << "the earlier texture given back";
    // The drift time is in minutes and the speed in texture widths per second: 500 * 60 = 30,000
    // seconds for one width.
    EXPECT_FLOAT_EQ(sky->HighCloudScroll().Speed(), 1.0f / 30000.0f);
    // The low layer: mirrored, m repeats across the cap's radius.
    sky->SetLowClouds("alpha clouds2", 200.0f, 1.0f, 10.0f);
    EXPECT_EQ(out.Starting("load alpha clouds2").back(),
              Load("alpha clouds2", kWrapMirroredRepeat, kWrapMirroredRepeat));
    const SkyShell& low = sky->LowShell();
    // Coordinates are position times scale, so a point on the rim, at radius * sin(capAngle) from
    // the axis, gets exactly 10, the number of repeats asked for.
    EXPECT_FLOAT_EQ(sky->LowCloudScale(), 10.0f / (low.radius * std::sin(low.capAngle)));
    // The repeats count in the speed too: 200 minutes are 12,000 seconds, in which the layer moves
    // ten texture widths, that is, once across the cap's radius.
    EXPECT_FLOAT_EQ(sky->LowCloudScroll().Speed(), 10.0f / 12000.0f);
    const std::uint32_t list = sky->List(Sky::kLowCloudList);
    EXPECT_EQ(out.compiled[list].kind, kShellLowLayer);
    EXPECT_FLOAT_EQ(out.compiled[list].p, sky->LowCloudScale());
    EXPECT_TRUE(out.compiled[list].alphaStates);
}

TEST(Sky, TheHorizonPanelsAreFourListsOfTheDome) {
    RecordingSkyOutput out;
    auto sky = MakeSky(out);
    sky->SetHorizonTextures("mountains haze", 0.52f);
    const Log loads = out.Starting("load mountains");
    // The textures are loaded north, south, east, west, although the panels are drawn east, north,
    // west, south. The logs are compared whole, so this order matters.
    const Log expected = {Load("mountains haze north", kWrapRepeat, kWrapClampToEdge),
                          Load("mountains haze south", kWrapRepeat, kWrapClampToEdge),
                          Load("mountains haze east", kWrapRepeat, kWrapClampToEdge),
                          Load("mountains haze west", kWrapRepeat, kWrapClampToEdge)};
    EXPECT_EQ(loads, expected);
    // The band's upper ring gets this value, about 1.92, as its t and the horizon ring gets 0. The
    // picture therefore fills the lowest 52 per cent of the band, and clamping in t stretches its
    // top edge over the rest.
    EXPECT_FLOAT_EQ(sky->HorizonScale(), 1.0f / 0.52f);
    const std::pair<Sky::ListSlot, std::int32_t> panels[] = {{Sky::kHorizonEastList, kShellHorizonEast},
                                                             {Sky::kHorizonNorthList, kShellHorizonNorth},
                                                             {Sky::kHorizonWestList, kShellHorizonWest},
                                                             {Sky::kHorizonSouthList, kShellHorizonSouth}};
    for (const auto& [slot, kind] : panels) {
        const auto& compiled = out.compiled[sky->List(slot)];
        EXPECT_EQ(compiled.kind, kind);
        EXPECT_FLOAT_EQ(compiled.p, 1.0f / 0.52f);
        // The ring count tells the shells apart: over a map of this size the cloud layers have 48
        // and 36 rings.
        EXPECT_EQ(compiled.shell.ringCount, 6) << "the dome's shell";
    }
}

TEST(Sky, TheGroundPlaneLiesAtTheDomesRimFarBelowTheHorizon) {
    RecordingSkyOutput out;
    auto sky = MakeSky(out);
    PerspectiveCamera camera;
    sky->DrawGroundPlane(camera);
    EXPECT_TRUE(out.Starting("ground").empty()) << "no ground texture yet";
    sky->SetGroundTexture("ground dirt");
    EXPECT_EQ(out.log.back(), Load("ground dirt", kWrapRepeat, kWrapRepeat));
    sky->DrawGroundPlane(camera);
    // The dome's radius is 0.45 * 6,393,000 m = 2,876,850 m and its rim lies 90.76 degrees from
    // the top. The cosine of that angle is about -0.01326, which puts the rim some 38,150 m below
    // the centre.
    EXPECT_NEAR(out.groundZ, -38100.0f, 100.0f);
    EXPECT_FLOAT_EQ(out.groundZ, sky->GroundPlaneHeight());
    EXPECT_FLOAT_EQ(out.groundHalf, 2898801.0f);
    EXPECT_EQ(out.current, &camera);
}

TEST(Sky, TheHorizonGoesIntoTheDepthBufferOnlyWhileTheSunIsOut) {
    RecordingSkyOutput out;
    auto sky = MakeSky(out);
    PerspectiveCamera camera;
    std::size_t from = out.log.size();
    sky->DrawHorizonDepth();
    EXPECT_EQ(out.log.size(), from) << "no panels";
    sky->SetHorizonTextures("mountains", 0.52f);
    // Looking away from the sun: it is out of view, nothing to occlude.
    camera.SetDirection(-sky->SunSprite()->position.Normalized(), nullptr);
    // The depth pass takes no camera, so a new viewing direction reaches the sky only through
    // Draw. Each change of direction is therefore followed by an update and a draw before the pass
    // is tried.
    sky->UpdateSunlight(0.0f);
    sky->Draw(camera);
    from = out.log.size();
    sky->DrawHorizonDepth();
    EXPECT_EQ(out.log.size(), from);
    // Looking at it.
    camera.SetDirection(sky->SunSprite()->position.Normalized(), nullptr);
    sky->UpdateSunlight(0.0f);
    sky->Draw(camera);
    from = out.log.size();
    sky->DrawHorizonDepth();
    // The expected calls count up from the east panel's list, so the four panels must hold
    // consecutive numbers in the order east, north, west, south.
    const std::uint32_t east = sky->List(Sky::kHorizonEastList);
    const Log expected = {"depth on",
                          "camera near 200",
                          "call " + std::to_string(east),
                          "call " + std::to_string(east + 1),
                          "call " + std::to_string(east + 2),
                          "call " + std::to_string(east + 3),
                          "camera near 1",
                          "depth off"};
    EXPECT_EQ(out.Since(from), expected);
    // Full overcast hides the sun.
    sky->UpdateSunlight(1.0f);
    // The camera still looks at the sun, so only the overcast can stop the pass, and it does so
    // without another Draw in between.
    EXPECT_TRUE(sky->SunHidden());
    from = out.log.size();
    sky->DrawHorizonDepth();
    EXPECT_EQ(out.log.size(), from);
}

TEST(Sky, DeletingItGivesBackEveryTextureAndList) {
    RecordingSkyOutput out;
    out.alphaModes = {{"alpha clouds", 2}, {"alpha clouds2", 2}};
    {
        // The sky lives only in this inner block, so its clean-up is in the log by the time the
        // block ends.
        auto sky = MakeSky(out);
        sky->SetHighClouds("alpha clouds", 500.0f, 0.0f);
        sky->SetLowClouds("alpha clouds2", 200.0f, 0.0f, 10.0f);
        sky->SetHorizonTextures("mountains", 0.52f);
        sky->SetGroundTexture("ground dirt");
    }
    // One list for the dome, one for each of the two cloud layers and four for the horizon panels.
    // The ground plane has a texture but no list.
    EXPECT_EQ(out.Starting("delete").size(), 7u);
    // Compared with the loads instead of a fixed number, so a texture added to the sky later must
    // be released as well.
    EXPECT_EQ(out.Starting("release").size(), out.Starting("load").size());
    EXPECT_TRUE(Contains(out.log, "flares off"));
}

}  // namespace
