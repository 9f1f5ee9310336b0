// The soldier's draw decisions, recorded without GL: when his ground marker
// is laid (a selected team's man on foot, outside the shadow casters' pass,
// even beyond the last model threshold), the animation rate of a soldier
// read with the clock stopped, the weapon in his hands, and his click.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "gfx/GlHelpers.h"
#include "gfx/Camera.h"
#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "support/RecordingSceneOutput.h"
#include "unit/Team.h"
#include "vehicle/Gun.h"
#include "vehicle/Vehicle.h"

namespace {

// A gun that counts its draws in a holder's hands (made on the heap: the
// battle's weapon list takes it).
struct HeldGun final : Gun {
    HeldGun() : Gun(1, nullptr, 0) {}
    // The holder is noted on each call, but a call counts only when draw is set, so posing the gun
    // without drawing it leaves draws unchanged.
    void PoseInHands(Soldier* holder, bool draw) override {
        draws += draw ? 1 : 0;
        lastHolder = holder;
    }
    int draws = 0;
    Soldier* lastHolder = nullptr;
};

class SoldierDrawTest : public BlastWorld {
protected:
    // The base fixture goes first, since the lines after it attach the output, the camera and the
    // team to the battle it prepares.
    void SetUp() override {
        BlastWorld::SetUp();
        world.battle.sceneOutput = &output;
        camera.SetEye(0.0f, 0.0f, 2.0f);
        world.battle.camera = &camera;
        team = AddActiveTeam(0);
    }
    // The shadow pass mode is a global, so it goes back to 0 here in case a test stopped halfway
    // through the shadow pass. The battle lets go of the output and the camera because both are
    // members of this fixture and die with it.
    void TearDown() override {
        gShadowPassMode = 0;
        world.battle.sceneOutput = nullptr;
        world.battle.camera = nullptr;
        BlastWorld::TearDown();
    }
    Soldier* Man(const Vector3& at) {
        Soldier* s = AddActiveSoldier(0, at, team);
        // Starting from -1 lets a test tell a draw that chose a model, such as detail 0 at 5 m,
        // from one that chose none and left the value alone.
        s->modelDetail = -1;
        return s;
    }
    std::int32_t Markers() const {
        std::int32_t n = 0;
        // rfind with position 0 matches at the start of the entry alone, so "marker 2" counts and
        // an entry with the word further on does not.
        for (const std::string& entry : output.log) n += entry.rfind("marker", 0) == 0 ? 1 : 0;
        return n;
    }
    RecordingSceneOutput output;
    PerspectiveCamera camera;
    Team* team = nullptr;
};

TEST_F(SoldierDrawTest, TheMarkerIsLaidForASelectedTeamsManOnFootOutsideTheShadowCastersPass) {
    Soldier* near = Man(Vector3(5.0f, 0.0f, 0.0f));
    Soldier* far = Man(Vector3(5000.0f, 0.0f, 0.0f));
    near->SetHeading(kHalfPi);
    near->Draw(1.0f);
    EXPECT_EQ(Markers(), 0) << "nothing selected";
    EXPECT_TRUE(near->drawn);
    EXPECT_EQ(near->modelDetail, 0);

    host.selectedUnit = team;
    near->Draw(1.0f);
    far->Draw(1.0f);
    EXPECT_EQ(Markers(), 2) << "beyond the last threshold the marker is still laid";
    EXPECT_EQ(far->modelDetail, -1) << "but no model";
    ASSERT_EQ(output.markerDirections.size(), 2u);
    EXPECT_NEAR(output.markerDirections[0].y, 1.0f, 1e-5f) << "the marker points where he faces";

    // His wound level goes into the marker's entry as its number. This is the third marker, and
    // the checks below expect the count to stay at 3.
    near->woundLevel = 2;
    near->Draw(1.0f);
    EXPECT_EQ(output.log.back(), "marker 2");

    gShadowPassMode = 1;
    // The earlier draws set this flag, so it is cleared to show that the shadow pass leaves it
    // alone.
    near->drawn = false;
    near->Draw(1.0f);
    EXPECT_EQ(Markers(), 3) << "the shadow casters' pass lays none";
    EXPECT_FALSE(near->drawn);
    gShadowPassMode = 0;

    near->vehicle = AddBattleVehicle(world.battle, 0, near->position);
    near->crewsVehicle = true;
    near->Draw(1.0f);
    EXPECT_EQ(Markers(), 3) << "a rider has none";
}

TEST_F(SoldierDrawTest, TheFirstDrawOfASoldierReadWithTheClockStoppedPosesHimInFullDetail) {
    Soldier* s = Man(Vector3(300.0f, 0.0f, 0.0f));
    s->modelReady = true;
    // The mark and a stopped clock together give one draw detail 7 at interval 1. That draw clears
    // the mark, so the second one falls back to the detail for 300 m.
    environment.SetClockRunning(false);
    s->Draw(1.0f);
    EXPECT_FALSE(s->modelReady);
    EXPECT_EQ(s->animationDetail, 7);
    EXPECT_EQ(s->animationInterval, 1);
    s->Draw(1.0f);
    EXPECT_EQ(s->animationDetail, 3) << "afterwards his distance decides";
    EXPECT_GT(s->animationInterval, 1);

    s->modelReady = true;
    environment.SetClockRunning(true);
    s->Draw(1.0f);
    EXPECT_FALSE(s->modelReady);
    EXPECT_EQ(s->animationDetail, 3) << "with the clock running the mark is only cleared";
}

TEST_F(SoldierDrawTest, ALoaderFollowingHisGunnerIsDrawnWithoutHisOwnWeaponInHand) {
    auto& gun = *new HeldGun;  // the battle's weapon list owns it
    Soldier* s = Man(Vector3(5.0f, 0.0f, 0.0f));
    s->weapons[0] = &gun;
    s->Draw(1.0f);
    EXPECT_EQ(gun.draws, 1);
    EXPECT_EQ(gun.lastHolder, s);
    Soldier* gunner = Man(Vector3(6.0f, 0.0f, 0.0f));
    // Following another soldier is what keeps the weapon out of his hands: the gun is still in
    // slot 0, yet its count stays at 1.
    s->followedSoldier = gunner;
    s->Draw(1.0f);
    EXPECT_EQ(gun.draws, 1);
}

TEST_F(SoldierDrawTest, AClickOnHimPicksHisTeam) {
    Soldier* s = Man(Vector3(5.0f, 0.0f, 0.0f));
    // The click reaches the host once and names the team, not the soldier, as the clicked unit.
    s->OnClick();
    EXPECT_EQ(host.clicks, 1);
    EXPECT_EQ(host.clickedUnit, team);
}

}  // namespace
