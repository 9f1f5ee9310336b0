// The sky's bodies as drawn each frame: the moon's texture by its phase,
// the points' brightness and size by magnitude, the star and planet lists
// (faint and bright by group, walked from the faintest, nothing behind the
// moon), the stars' drawing at night and at dusk, the moon drawn at night
// and by day, the haze and an opaque cloud layer hiding them, and the sun's
// nine lens-flare sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Camera.h"
#include "model/Sprite.h"
#include "scene/Sky.h"
#include "scene/StarCatalogue.h"
#include "support/RecordingSkyOutput.h"
#include "support/VectorExpect.h"

namespace {

using Log = std::vector<std::string>;

// The sky keeps a pointer to the recorder, so the recorder has to be declared before the sky and
// outlive it. Year, latitude and cloud settings stay fixed; a case varies only date, hour and
// haze.
std::unique_ptr<Sky> MakeSky(RecordingSkyOutput& out, std::int32_t month, std::int32_t day, float hour,
                             std::int32_t haze = 0) {
    return std::make_unique<Sky>(2005, month, day, hour, 45.0f, haze, nullptr, 2000.0f, 800.0f, 0.0f, 10.0f, 0.5f,
                                 &out);
}

// Midnight of the December full moon (high in the south), and an evening
// of the June first quarter with the sun still up.
std::unique_ptr<Sky> FullMoonNight(RecordingSkyOutput& out, std::int32_t haze = 0) {
    return MakeSky(out, 12, 16, 0.0f, haze);
}
std::unique_ptr<Sky> QuarterMoonEvening(RecordingSkyOutput& out) { return MakeSky(out, 6, 15, 18.0f); }

// Counts whole entries, so "call 1" is not found in "call 12"; tests that need a prefix use
// Starting instead.
std::size_t Count(const Log& log, const std::string& entry) {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), entry));
}

TEST(SkyBodies, TheMoonsTextureFollowsItsPhase) {
    const std::pair<float, const char*> cases[] = {{0.95f, "worldbox moon07"}, {0.5f, "worldbox moon04"},
                                                   {0.0f, "worldbox moon00"}, {1.0f, "worldbox moon07"},
                                                   {0.12f, "worldbox moon01"}, {0.85f, "worldbox moon07"}};
    // Phase 0 is the full moon and 1 the new one. The cases agree with eight times the phase,
    // rounded and held at 07: 0.12 gives 0.96, so 01; 0.85 gives 6.8, so 07; 1.0 would give 8 and
    // stays at 07.
    for (const auto& [phase, name] : cases) EXPECT_EQ(MoonTextureName(phase), name) << phase;
    RecordingSkyOutput out;
    const auto sky = FullMoonNight(out);
    // Comparing with a one-entry log also proves that building the sky sets the texture exactly
    // once.
    EXPECT_EQ(out.Starting("moon texture"), Log{"moon texture worldbox moon00"});
    ExpectNear(sky->MoonSprite()->axis, sky->MoonAxis(), 1e-2f);
}

TEST(SkyBodies, APointsBrightnessAndSizeFollowItsMagnitude) {
    EXPECT_FLOAT_EQ(SkyPointBrightness(420), 1.0f);
    EXPECT_FLOAT_EQ(SkyPointSize(420), 1.0f);
    // Magnitudes are whole hundredths, and 420 is the reference with brightness 1. 170 is 2.5
    // magnitudes brighter: 10 to the power 0.4 * 2.5 is 10, so the function itself has no cap at
    // 1.
    EXPECT_NEAR(SkyPointBrightness(170), 10.0f, 1e-3f);
    EXPECT_NEAR(SkyPointBrightness(641), std::pow(10.0f, 0.4f * (4.2f - 6.41f)), 1e-5f);
    EXPECT_FLOAT_EQ(SkyPointSize(600), 1.0f);
    // Below 420 the size grows: 384 gives 2 to the 0.6, about 1.52. Fainter points stay at 1, as
    // 600 does above, and 419 below shows that the growth starts right at the limit.
    EXPECT_NEAR(SkyPointSize(384), std::pow(2.0f, 0.6f), 1e-5f);
    EXPECT_GT(SkyPointSize(419), 1.0f);
}

TEST(SkyBodies, TheListsHoldEveryStarByGroupFaintestFirst) {
    RecordingSkyOutput out;
    const auto sky = FullMoonNight(out);
    // No UpdateSunlight has run yet: making a sky at midnight is enough to build the lists.
    ASSERT_TRUE(sky->StarsBuilt());
    std::size_t listed = 0;
    for (std::int32_t g = 0; g < Sky::kStarGroups; ++g) {
        SCOPED_TRACE(g);
        const SkyPointList& faint = out.points.at(sky->FaintStarList(g));
        const SkyPointList& bright = out.points.at(sky->BrightStarList(g));
        EXPECT_EQ(faint.kind, SkyPointList::kFaint);
        EXPECT_EQ(bright.kind, SkyPointList::kBright);
        std::size_t f = 0;
        std::size_t b = 0;
        // Walks the catalogue backwards, so f and b are the places each star must have in its
        // list. A star missing, added or out of order shifts the rest and fails the position
        // check.
        for (std::int32_t i = kStarCount - 1; i >= 0; --i) {
            const StarEntry& star = kStarCatalogue[i];
            if (star.group != g) continue;
            const Vector3 at = Vector3(star.x, star.y, star.z) * kSkyPointDistance;
            // Skipped without moving f or b, since a covered star takes no place in either list.
            if (sky->BehindMoon(at)) continue;
            // 420 itself counts as faint. Faint stars differ by colour, which is at most 1 from
            // here on; brighter ones differ by point size.
            if (star.magnitude >= 420) {
                ASSERT_LT(f, faint.points.size());
                ExpectNear(faint.points[f].position, at, 1.0f);
                EXPECT_FLOAT_EQ(faint.points[f].colour[0], SkyPointBrightness(star.magnitude));
                ++f;
            } else {
                ASSERT_LT(b, bright.points.size());
                ExpectNear(bright.points[b].position, at, 1.0f);
                EXPECT_FLOAT_EQ(bright.points[b].size, SkyPointSize(star.magnitude));
                ++b;
            }
        }
        // The loop only proves that the expected stars are there; equal counts prove that the
        // lists hold nothing more.
        EXPECT_EQ(f, faint.points.size());
        EXPECT_EQ(b, bright.points.size());
        listed += f + b;
    }
    // At most nine stars may be missing. This also catches a star whose group lies outside the
    // range walked above, which the loop would pass over silently.
    EXPECT_GT(listed, static_cast<std::size_t>(kStarCount) - 10u);
    // The planets: coloured by their rows, dimmed when fainter than 4.20.
    const SkyPointList& planets = out.points.at(sky->PlanetList());
    EXPECT_EQ(planets.kind, SkyPointList::kPlanets);
    ASSERT_EQ(planets.points.size(), 6u);
    for (std::int32_t row = kSkyFirstPlanet; row < kSkyBodyCount; ++row) {
        const SkyPoint& p = planets.points[static_cast<std::size_t>(row - kSkyFirstPlanet)];
        const std::int32_t mh = sky->Positions().magnitudes[row];
        // A planet may be brighter than 4.20, where the brightness exceeds 1; it is capped so that
        // the row's colour is kept, and the extra light shows in the size alone.
        const float b = std::min(SkyPointBrightness(mh), 1.0f);
        EXPECT_FLOAT_EQ(p.colour[1], kSkyBodyElements[row].colour[1] * b) << row;
        EXPECT_FLOAT_EQ(p.size, SkyPointSize(mh)) << row;
    }
}

TEST(SkyBodies, AStarBehindTheMoonIsLeftOut) {
    // A time whose moon covers a star of the catalogue.
    RecordingSkyOutput out;
    std::unique_ptr<Sky> sky;
    std::int32_t covered = -1;
    // Tries every fourth hour of 28 days. Both loops stop once a star is covered, so the sky left
    // over is the one whose moon covers it.
    for (std::int32_t day = 1; day <= 28 && covered < 0; ++day) {
        for (float hour = 0.0f; hour < 24.0f && covered < 0; hour += 4.0f) {
            // The old sky still points at the recorder, so it is destroyed before the recorder is
            // overwritten.
            sky.reset();
            out = RecordingSkyOutput{};
            sky = MakeSky(out, 3, day, hour);
            for (std::int32_t i = 0; i < kStarCount; ++i) {
                const StarEntry& s = kStarCatalogue[i];
                // The direction is passed unscaled here and at the points' distance elsewhere:
                // only the angle to the moon matters. With several covered stars the last one is
                // kept.
                if (sky->BehindMoon(Vector3(s.x, s.y, s.z))) covered = i;
            }
        }
    }
    ASSERT_GE(covered, 0) << "no star near the moon in March";
    // The hour found may be in daylight, when the lists have not been built yet, so they are built
    // here explicitly.
    sky->BuildStarLists();
    const StarEntry& star = kStarCatalogue[covered];
    const Vector3 at = Vector3(star.x, star.y, star.z) * kSkyPointDistance;
    for (const std::uint32_t list : {sky->FaintStarList(star.group), sky->BrightStarList(star.group)}) {
        for (const SkyPoint& p : out.points.at(list).points) EXPECT_GT((p.position - at).Length(), 1.0f);
    }
    // The disc's edge: 0.49 degrees in, 0.5 out.
    const Vector3 moon = sky->Positions().bodies[kSkyMoon].Normalized();
    Vector3 side;
    // Turning about an axis at right angles to the moon's direction moves the point by exactly the
    // given angle; the disc is round, so one such axis will do.
    side.AnyPerpendicular(moon);
    for (const auto& [degrees, behind] : {std::pair{0.49f, true}, std::pair{0.5f, false}}) {
        Quaternion q;
        q.FromAxisAngle(side, degrees * 0.017453292f);
        Vector3 p = moon;
        p.Rotate(q);
        EXPECT_EQ(sky->BehindMoon(p * kSkyPointDistance), behind) << degrees;
    }
}

TEST(SkyBodies, StarsAreDrawnFaintAtFullNightAndFadeInAtDusk) {
    RecordingSkyOutput out;
    const auto sky = FullMoonNight(out);
    PerspectiveCamera camera;
    sky->UpdateSunlight(0.0f);
    ASSERT_FLOAT_EQ(sky->Brightness(), 0.0f);
    std::size_t from = out.log.size();
    sky->Draw(camera);
    Log drawn = out.Since(from);
    auto begin = std::find(drawn.begin(), drawn.end(), "stars begin");
    ASSERT_NE(begin, drawn.end());
    // The entries must follow each other with nothing in between. Faint lists need no colour set
    // first, as their points carry their own brightness; smoothing is on for the bright lists
    // alone.
    Log expected = {"stars begin"};
    for (std::int32_t g = 0; g < Sky::kStarGroups; ++g) expected.push_back("call " + std::to_string(sky->FaintStarList(g)));
    expected.push_back("colour 1.00 1.00 1.00 1.00");
    expected.push_back("smooth on");
    for (std::int32_t g = 0; g < Sky::kStarGroups; ++g) {
        expected.push_back("call " + std::to_string(sky->BrightStarList(g)));
    }
    expected.push_back("smooth off");
    expected.push_back("colour 1.00 1.00 1.00");
    expected.push_back("call " + std::to_string(sky->PlanetList()));
    expected.push_back("stars end");
    EXPECT_EQ(Log(begin, begin + static_cast<std::ptrdiff_t>(expected.size())), expected);
    // At dusk (sun 10 degrees down, brightness 0.0667) only the bright
    // stars and planets, fading in.
    sky->SunSprite()->position = Vector3(0.0f, -std::cos(0.1745f), -std::sin(0.1745f)) * 1000000.0f;
    // Moving the sprite changes nothing by itself; this call works out the brightness anew from
    // its position.
    sky->UpdateSunlight(0.0f);
    from = out.log.size();
    sky->Draw(camera);
    drawn = out.Since(from);
    EXPECT_EQ(Count(drawn, "call " + std::to_string(sky->FaintStarList(0))), 0u);
    EXPECT_EQ(Count(drawn, "call " + std::to_string(sky->BrightStarList(0))), 1u);
    char alpha[64];
    // The stars fade out as the brightness nears 0.15. Here 0.0667 / 0.15 is 0.44, which leaves an
    // alpha of 0.56.
    std::snprintf(alpha, sizeof alpha, "colour 1.00 1.00 1.00 %.2f", 1.0f - sky->Brightness() / 0.15f);
    EXPECT_EQ(Count(drawn, alpha), 1u);
    // The lists hold the catalogue's unturned positions; the sky's rotation is handed over when
    // they are drawn.
    EXPECT_EQ(out.starRotation, sky->CurrentRotation());
}

TEST(SkyBodies, TheMoonIsDrawnPlainAtNightAndAddedByDay) {
    struct Case {
        const char* name;
        bool night;
        const char* drawn;
    } cases[] = {{"night", true, "moon 1.00 normal"}, {"day", false, "moon 0.40 added"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSkyOutput out;
        const auto sky = c.night ? FullMoonNight(out) : QuarterMoonEvening(out);
        sky->UpdateSunlight(0.0f);
        ASSERT_GT(sky->MoonSprite()->position.z, 0.0f) << "the moon is up";
        EXPECT_FLOAT_EQ(sky->SkyColour()[2], c.night ? 0.0f : 1.0f);
        PerspectiveCamera camera;
        camera.SetDirection(sky->MoonSprite()->position.Normalized(), nullptr);
        std::size_t from = out.log.size();
        sky->Draw(camera);
        // The "moon texture" entry from construction has the same prefix, so the last match is the
        // one from this draw.
        EXPECT_EQ(out.Starting("moon ").back(), c.drawn);
        EXPECT_GT(out.Since(from).size(), 0u);
        ExpectNear(out.moonDrawnAt, sky->MoonSprite()->position, 1.0f);
        // The axis is kept between frames.
        ExpectNear(sky->MoonSprite()->axis, sky->MoonAxis(), 1e-2f);
        // Looking away: not drawn.
        camera.SetDirection(-sky->MoonSprite()->position.Normalized(), nullptr);
        // A new mark keeps the first draw's moon entry out of the count.
        from = out.log.size();
        sky->Draw(camera);
        EXPECT_EQ(Count(out.Since(from), c.drawn), 0u);
    }
}

TEST(SkyBodies, ThickHazeAndAnOpaqueLayerHideStarsAndMoon) {
    for (const bool haze : {true, false}) {
        SCOPED_TRACE(haze);
        RecordingSkyOutput out;
        const auto sky = FullMoonNight(out, haze ? 2 : 0);
        // Haze and cloud layer are tried separately, so each must hide the bodies alone. The cover
        // given to UpdateSunlight stays 0 in both cases.
        if (!haze) sky->SetLowClouds("overcast clouds", 250.0f, 0.0f, 7.0f);
        sky->UpdateSunlight(0.0f);
        PerspectiveCamera camera;
        // Facing the moon rules out that it is missing merely for being out of view.
        camera.SetDirection(sky->MoonSprite()->position.Normalized(), nullptr);
        // Marked after construction, because the "moon texture" entry would otherwise fail the
        // prefix check below.
        const std::size_t from = out.log.size();
        sky->Draw(camera);
        const Log drawn = out.Since(from);
        EXPECT_EQ(Count(drawn, "stars begin"), 0u);
        EXPECT_TRUE(std::none_of(drawn.begin(), drawn.end(),
                                 [](const std::string& e) { return e.rfind("moon ", 0) == 0; }));
    }
}

TEST(SkyBodies, TheSunGivesNineFlareSourcesWhileItIsOut) {
    RecordingSkyOutput out;
    const auto sky = MakeSky(out, 6, 21, 16.0f);
    PerspectiveCamera camera;
    const Vector3 toSun = sky->SunSprite()->position.Normalized();
    camera.SetDirection(toSun, nullptr);
    sky->UpdateSunlight(0.0f);
    sky->Draw(camera);
    ASSERT_FALSE(sky->SunHidden());
    EXPECT_EQ(out.Starting("anchor").size(), 1u);
    ASSERT_EQ(out.flares.size(), 9u);
    ExpectNear(out.anchor, sky->SunSprite()->position, 1.0f);
    ExpectNear(out.flares[0], out.anchor, 1.0f);
    for (std::size_t i = 1; i < 9; ++i) {
        // Source 0 sits on the sun, the other eight on a ring 0.0059 radians (about 0.34 degrees)
        // around it.
        EXPECT_NEAR(out.flares[i].AngleTo(out.anchor), 0.0058992123f, 2e-5f) << i;
        // Eight even steps are 45 degrees apart, so neighbours lie 2 * sin(22.5 degrees) = 0.765
        // radii from each other. Source 1 is left out because the one before it is the centre.
        if (i > 1) EXPECT_NEAR(out.flares[i].AngleTo(out.flares[i - 1]), 0.0058992123f * 0.765f, 1e-4f) << i;
    }
    // Overcast, or looking away: none.
    struct Case {
        float cover;
        Vector3 direction;
    } cases[] = {{1.0f, toSun}, {0.0f, -toSun}};
    for (const Case& c : cases) {
        // Emptied by hand, so that sources from an earlier draw cannot be taken for new ones.
        out.flares.clear();
        camera.SetDirection(c.direction, nullptr);
        sky->UpdateSunlight(c.cover);
        sky->Draw(camera);
        EXPECT_TRUE(out.flares.empty()) << c.cover;
        // Checked after Draw, since UpdateSunlight is given only the cover: with a clear sky it is
        // the camera's direction that makes the sun count as hidden.
        EXPECT_TRUE(sky->SunHidden());
    }
}

}  // namespace
