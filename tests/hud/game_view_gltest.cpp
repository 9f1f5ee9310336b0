// The game view on the GL context: a press on an object where it shows
// picks it, a press beside it picks the ground under the pointer, the unit
// icon strip along the view's top picks an element's lead soldier (and an
// element without one is picked in the world instead), the haze fog follows
// the weather and the eye's height, and a frame without a sky shows the haze
// colour above the horizon.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/Ied.h"
#include "gfx/GlHelpers.h"
#include "hud/GameView.h"
#include "map/BattleMap.h"
#include "model/WorldObject.h"
#include "model/WorldObjectQuery.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/RecordingHudPainter.h"
#include "support/SceneGlTest.h"
#include "support/SlopedMap.h"
#include "turns/MissionParameters.h"
#include "unit/Team.h"

namespace {

constexpr int kViewSize = 128;

// A pickable cube of side 2 m about its position.
class BoxObject final : public WorldObject {
public:
    explicit BoxObject(const Vector3& at) {
        position = at;
        bounds = Sphere(at, std::sqrt(3.0f));
    }
    bool Query(std::int32_t key, std::int32_t*) override { return key == kQueryPickable; }
    void Draw(float) override {
        const int cull = CurrentCullMode();
        SetCullMode(0);
        glBegin(GL_QUADS);
        for (int axis = 0; axis < 3; ++axis) {
            for (const float side : {-1.0f, 1.0f}) {
                for (int corner = 0; corner < 4; ++corner) {
                    float v[3];
                    v[axis] = side;
                    v[(axis + 1) % 3] = (corner == 1 || corner == 2) ? 1.0f : -1.0f;
                    v[(axis + 2) % 3] = corner >= 2 ? 1.0f : -1.0f;
                    glVertex3f(position.x + v[0], position.y + v[1], position.z + v[2]);
                }
            }
        }
        glEnd();
        SetCullMode(cull);
    }
};

class GameViewGlTest : public SceneGlTest {
protected:
    GameViewGlTest() : SceneGlTest(kViewSize) {}
    void SetUp() override {
        SceneGlTest::SetUp();
        ClearIdRegistries();
        ResetRandom();
        gMissionParameters = MissionParameters{};
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        BattleMap* map = MakeEastwardSlopeMap().release();  // 32 x 32 m, z = x / 2
        map->BuildPatches();  // the patches' bounds over the heights set
        battle->AttachMap(map);
        battle->camera = &camera;
        battle->viewSettings.pickMode = 2;  // the selection buffer
        // From the west, 6 m above the ground, looking at the box.
        camera.SetEye(2.0f, 16.0f, 7.0f);
        camera.LookAt(box.position, nullptr);
        camera.farDistance = 3000.0f;
        view = std::make_unique<GameView>(nullptr, 0, 0, kViewSize, kViewSize);
    }
    void TearDown() override {
        view.reset();
        battle.reset();
        gBattle = nullptr;
        gMissionParameters = MissionParameters{};
        ClearIdRegistries();
        // Picks draw in selection mode, which leaves driver state that a
        // destroyed context loses.
        gl_.KeepUntilExit();
        SceneGlTest::TearDown();
    }
    // The pick of an event at (x, y) over the box alone; counts the calls
    // for candidates.
    ViewPick Pick(int code, int x, int y) {
        ViewPick pick;
        view->PickAt(code, x, y, [&](bool, std::vector<WorldObject*>& out) {
            ++candidateCalls;
            out.push_back(&box);
        }, pick);
        return pick;
    }
    void Project(const Vector3& p, int& x, int& y) {
        ASSERT_TRUE(camera.ProjectToScreen(kViewSize, kViewSize, p, x, y, false));
    }

    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<GameView> view;
    BoxObject box{Vector3(20.0f, 16.0f, 11.0f)};  // 1 m above the ground
    int candidateCalls = 0;
};

TEST_F(GameViewGlTest, APressOnAnObjectPicksItAndBesideItPicksTheGround) {
    int x = 0, y = 0;
    Project(box.position, x, y);
    const ViewPick onBox = Pick(Widget::kLeftPress, x, y);
    EXPECT_EQ(onBox.picked, &box);
    EXPECT_TRUE(onBox.insideMap);
    EXPECT_LT((onBox.hitPoint - box.position).Length(), 2.0f);
    EXPECT_EQ(onBox.code, Widget::kLeftPress);
    EXPECT_EQ(onBox.x, x);

    // Well below the box: the slope, no object.
    const ViewPick beside = Pick(Widget::kLeftPress, x, y - 30);
    EXPECT_EQ(beside.picked, nullptr);
    ASSERT_TRUE(beside.insideMap);
    EXPECT_TRUE(beside.hasGround);
    EXPECT_NEAR(beside.hitPoint.z, beside.hitPoint.x * 0.5f, 0.05f) << "on the ground";
    EXPECT_LT(beside.hitPoint.x, box.position.x);
}

TEST_F(GameViewGlTest, OnlyEventsThatNeedAPickCollectCandidates) {
    int x = 0, y = 0;
    Project(box.position, x, y);
    // A move with no command pending: no point, no object.
    const ViewPick move = Pick(Widget::kMove, x, y);
    EXPECT_EQ(candidateCalls, 0);
    EXPECT_EQ(move.picked, nullptr);
    EXPECT_FALSE(move.insideMap);
    EXPECT_FALSE(move.hasGround);
    EXPECT_EQ(view->HoverX(), x);
    // With a move command waiting the cursor follows the ground.
    host.commandMode = 1;
    EXPECT_EQ(Pick(Widget::kMove, x, y).picked, &box);
    EXPECT_EQ(candidateCalls, 1);
    // A release is handed on at once, a right press not at all.
    ViewPick release;
    EXPECT_TRUE(view->PickAt(Widget::kLeftRelease, x, y, nullptr, release));
    EXPECT_EQ(release.picked, nullptr);
    ViewPick right;
    EXPECT_FALSE(view->PickAt(Widget::kRightPress, x, y, nullptr, right));
    // The pointer leaving the view picks nothing either.
    EXPECT_FALSE(Pick(Widget::kLeave, x, y).insideMap);
    EXPECT_EQ(candidateCalls, 1);
}

TEST_F(GameViewGlTest, TheIconStripPicksTheLeadSoldierAndAnIedIsPickedInTheWorld) {
    auto* team = new Team;
    team->SetActive(true);
    auto* soldier = new Soldier;
    soldier->SetActive(true);
    team->AddSoldier(soldier);
    soldier->position = {20.0f, 12.0f, 10.0f};
    auto* ied = new Ied(true);
    ied->position = {20.0f, 22.0f, 10.0f};
    view->CollectUnitIcons();
    ASSERT_EQ(view->UnitIcons().size(), 2u);
    const UnitIconEntry* teamIcon = nullptr;
    const UnitIconEntry* iedIcon = nullptr;
    for (const UnitIconEntry& entry : view->UnitIcons()) {
        (entry.element == team ? teamIcon : iedIcon) = &entry;
    }
    ASSERT_NE(teamIcon, nullptr);
    ASSERT_NE(iedIcon, nullptr);
    ASSERT_EQ(iedIcon->element, static_cast<ForceElement*>(ied));
    ASSERT_GT(std::abs(teamIcon->windowX - iedIcon->windowX), 40) << "the icons lie apart";
    EXPECT_GT(teamIcon->anchor.z, soldier->position.z) << "raised over the soldier";

    // The soldier stands south of the view's axis: right of it, seen from the west.
    const int top = kViewSize - 1;
    const int outward = teamIcon->windowX > iedIcon->windowX ? 1 : -1;
    const ViewPick strip = Pick(Widget::kLeftPress, teamIcon->windowX + 15 * outward, top);
    EXPECT_EQ(strip.picked, soldier);
    EXPECT_EQ(candidateCalls, 0) << "the strip skips the world's picking";
    const ViewPick fallsThrough = Pick(Widget::kLeftPress, teamIcon->windowX + 16 * outward, top);
    EXPECT_NE(fallsThrough.picked, soldier);
    EXPECT_EQ(candidateCalls, 1);
    // An IED has no lead soldier: its strip press picks in the world.
    const ViewPick onIed = Pick(Widget::kLeftPress, iedIcon->windowX, top);
    EXPECT_NE(onIed.picked, static_cast<WorldObject*>(soldier));
    EXPECT_EQ(candidateCalls, 2);
}

TEST_F(GameViewGlTest, TheIconStripMarksEachSidesElementsAndFramesTheSelectedOne) {
    auto* team = new Team;
    team->SetActive(true);
    auto* soldier = new Soldier;
    soldier->SetActive(true);
    team->AddSoldier(soldier);
    soldier->position = {20.0f, 12.0f, 10.0f};
    auto* ied = new Ied(true);
    ied->position = {20.0f, 22.0f, 10.0f};
    // A side the strip has no triangle for.
    ied->identity.side = 2;
    host.selectedElement = team;
    view->CollectUnitIcons();
    ASSERT_EQ(view->UnitIcons().size(), 2u);
    const UnitIconEntry& teamIcon = view->UnitIcons()[view->UnitIcons()[0].element == team ? 0 : 1];
    RecordingHudPainter painter;
    view->DrawIconStrip(painter);
    ASSERT_EQ(painter.drawn.size(), 3u) << "the strip, one triangle, the selection's frame";
    EXPECT_EQ(painter.drawn[0].kind, RecordingHudPainter::Drawn::kFill);
    EXPECT_EQ(painter.drawn[0].y, kViewSize - 16);
    EXPECT_EQ(painter.drawn[0].height, 16);
    EXPECT_FLOAT_EQ(painter.drawn[0].alpha, 0.15f);
    EXPECT_EQ(painter.drawn[1].kind, RecordingHudPainter::Drawn::kPicture);
    EXPECT_EQ(painter.drawn[1].x, teamIcon.windowX);
    EXPECT_EQ(painter.drawn[1].y, kViewSize - teamIcon.size / 2);
    EXPECT_EQ(painter.drawn[1].width, teamIcon.size);
    EXPECT_EQ(painter.drawn[2].kind, RecordingHudPainter::Drawn::kFrame);
    EXPECT_EQ(painter.drawn[2].x, teamIcon.windowX - 8);
    EXPECT_FLOAT_EQ(painter.drawn[2].colour[1], 0.9f) << "selection yellow";
}

TEST_F(GameViewGlTest, TheFlashAddsWhiteOverTheViewAndLeavesTheBlendingAsItWas) {
    glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    view->SetFlashLevel(1.0f);
    view->DrawHud();
    glFinish();
    // Below the strip and left of the compass: grey plus 0.36 of white.
    const std::uint32_t lit = gl_.Pixel(8, kViewSize / 2);
    EXPECT_NEAR(static_cast<int>(lit & 255), 64 + 92, 3) << std::hex << lit;
    EXPECT_NEAR(static_cast<int>((lit >> 16) & 255), 64 + 92, 3) << std::hex << lit;
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_LT(view->FlashLevel(), 1.0f + 1e-6f) << "it fades by the frame's real time";
}

TEST_F(GameViewGlTest, TheHazeFogFollowsTheWeatherAndThinsWithTheEyesHeight) {
    const float colour[3] = {0.1f, 0.2f, 0.3f};
    // Clear (no haze) and overcast (cloud cover 1): the fog is left alone.
    for (const std::int32_t weather : {0, 3}) {
        gMissionParameters.weather = weather;
        EnableFog(colour, 0.125f, false);
        view->PrepareScene();
        EXPECT_TRUE(gFogEnabled) << weather;
        EXPECT_FLOAT_EQ(gFogDensity, 0.125f) << weather;
        DisableFog();
        view->PrepareScene();
        EXPECT_FALSE(gFogEnabled) << weather;
    }
    // Haze with 3000 m of visual range, the eye 6 m above the ground:
    // R = (6 / 400 x 10 + 1) x 3000.
    gMissionParameters.weather = 1;
    view->PrepareScene();
    EXPECT_TRUE(gFogEnabled);
    const float range = (6.0f / 400.0f * 10.0f + 1.0f) * 3000.0f;
    EXPECT_NEAR(gFogDensity, std::exp(-0.00103f * range) * 0.00000108f * 3000.0f, 1e-9f);
    float fog[4] = {};
    glGetFloatv(GL_FOG_COLOR, fog);
    EXPECT_NEAR(fog[0], 0.78f, 1e-3f) << "full daylight";
    // Higher up the range grows; from 20000 m on the fog is off.
    camera.SetEye(2.0f, 16.0f, 1.0f + 226.0f);  // R = 19950
    view->PrepareScene();
    EXPECT_TRUE(gFogEnabled);
    camera.SetEye(2.0f, 16.0f, 1.0f + 227.0f);  // R = 20025
    view->PrepareScene();
    EXPECT_FALSE(gFogEnabled);
}

// (The ground below it is the smoke test's: this map has no ground layers.)
TEST_F(GameViewGlTest, AFrameWithoutSkyShowsTheHazeColourAboveTheHorizon) {
    camera.SetEye(2.0f, 16.0f, 7.0f);
    camera.LookAt(Vector3(30.0f, 16.0f, 10.0f), nullptr);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    view->Draw();
    glFinish();
    // Below the HUD's strip along the top, left of its compass.
    const std::uint32_t sky = gl_.Pixel(8, kViewSize - 20);
    EXPECT_NEAR(static_cast<int>(sky & 255), 199, 2) << std::hex << sky;
    EXPECT_NEAR(static_cast<int>((sky >> 8) & 255), 168, 2) << std::hex << sky;
    EXPECT_NEAR(static_cast<int>((sky >> 16) & 255), 125, 2) << std::hex << sky;
    EXPECT_FALSE(gFogEnabled) << "the fog ends with the world's passes";
    EXPECT_FALSE(battle->shadowsActive) << "only during the frame";
}

}  // namespace
