// Camera shake: who feels a blast, how it weakens with distance and the
// option, and when it is logged.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"

namespace {

// Each test starts a battle with the eye at the origin, sets off blasts, shots or impacts, and
// reads back the amplitude left in the battle's camera shake. Side, play mode and shake option
// come from the fake host, and a probe counts the logged shake events. The amplitude survives from
// one call to the next within a battle, so a check that needs a clean value starts a new one.
constexpr std::int32_t kRealTimeRow = 6;
constexpr std::int32_t kComputationRow = 12;
constexpr std::int32_t kHostRealTimeRow = 50;

struct PostedShakes final : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t, std::uint32_t) override {
        if (type == kBlastShakeEvent) ++count;
    }
    int count = 0;
};

class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The probe is registered by address, so TearDown has to unregister it before the fixture
        // and its counter go away.
        SetEventPostingProbe(&posted);
        environment.SetGameTime(2000);
    }
    void TearDown() override {
        battle.reset();
        SetEventPostingProbe(nullptr);
    }
    Battle& Start(std::int32_t row) {
        battle = std::make_unique<Battle>(row);
        // With the eye at the origin, the length of a blast's position is its distance from the
        // camera.
        battle->camera->eye = Vector3{0.0f, 0.0f, 0.0f};
        return *battle;
    }
    float Amplitude() const { return battle->cameraShake.amplitude; }

    Environment environment{nullptr};
    FakeBattleHost host;
    PostedShakes posted;
    std::unique_ptr<Battle> battle;
};

TEST_F(CameraShakeTest, WeakBlastsAreLoggedOutsideNetworkPlayOnly) {
    struct Case {
        std::int32_t row;
        std::int32_t playMode;
        float power;
        int posted;
        bool shakes;
    };
    const Case cases[] = {
        {kHostRealTimeRow, 4, 0.03f, 0, true},  // network play: only above 0.04
        {kHostRealTimeRow, 4, 0.05f, 1, true},
        {kComputationRow, 2, 0.03f, 1, true},
        {kRealTimeRow, 2, 0.03f, 0, true},       // not recording
        {kComputationRow, 2, 0.00009f, 0, false},  // too weak for anything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " power " << c.power);
        host.playMode = c.playMode;
        host.networkHost = true;
        Start(c.row);
        // Cleared after Start, so that whatever the battle's construction posts is not counted.
        posted.count = 0;
        battle->ShakeCameraForBlast(c.power, Vector3{1.0f, 0.0f, 0.0f}, nullptr);
        EXPECT_EQ(posted.count, c.posted);
        EXPECT_EQ(Amplitude() > 0.0f, c.shakes);
        // One metre away nothing is lost to distance: power 0.05 gives 0.35.
        if (c.shakes) EXPECT_FLOAT_EQ(Amplitude(), c.power * 7.0f);
    }
}

TEST_F(CameraShakeTest, ASourceSeenOnlyByOneSideShakesOnlyThatSidesPlayer) {
    for (std::int32_t localSide : {0, 1}) {
        host.localSide = localSide;
        Start(kRealTimeRow);
        auto* soldier = new Soldier;
        soldier->side = 0;
        soldier->SetActive(true);
        auto* enemy = new Team;
        enemy->identity.side = 1;
        enemy->SetActive(true);
        auto* lookout = new Soldier;  // a team sees while one of its men stands
        lookout->side = 1;
        lookout->SetActive(true);
        lookout->JoinTeam(enemy, true);
        enemy->sighted.insert(soldier);
        // The blast is at the eye itself, so a zero amplitude cannot come from distance.
        battle->ShakeCameraForBlast(0.5f, Vector3{}, soldier);
        EXPECT_EQ(Amplitude() > 0.0f, localSide == 1) << localSide;
        // Destroys this battle before the next pass builds one; Start alone would construct the
        // new battle first.
        battle.reset();
    }
}

TEST_F(CameraShakeTest, DistanceOptionAndTheStrongerShakeDecide) {
    Start(kRealTimeRow);
    battle->ShakeCameraForBlast(1.0f, Vector3{31.0f, 0.0f, 0.0f}, nullptr);
    // The factor is (3.1 / 31)^2.5, so full strength reaches out to 3.1 m, as the next blast
    // shows.
    EXPECT_NEAR(Amplitude(), 7.0f * std::pow(0.1f, 2.5f), 1e-6f);  // 0.00316 before the factor
    battle->ShakeCameraForBlast(1.0f, Vector3{3.1f, 0.0f, 0.0f}, nullptr);
    EXPECT_FLOAT_EQ(Amplitude(), 7.0f);
    battle->ShakeCameraForBlast(0.2f, Vector3{}, nullptr);
    EXPECT_FLOAT_EQ(Amplitude(), 7.0f);  // the weaker one does not lower it

    host.preferences.blastShake = 1;  // reduced
    Start(kRealTimeRow);
    // Half of 40 x 7 would be 140, so 1.75 is a ceiling; the 0.2 blast below stays under it and is
    // just halved, 1.4 to 0.7.
    battle->ShakeCameraForBlast(40.0f, Vector3{}, nullptr);
    EXPECT_FLOAT_EQ(Amplitude(), 1.75f);
    Start(kRealTimeRow);
    battle->ShakeCameraForBlast(0.2f, Vector3{}, nullptr);
    EXPECT_FLOAT_EQ(Amplitude(), 0.7f);

    host.preferences.blastShake = 0;  // off
    Start(kRealTimeRow);
    battle->ShakeCameraForBlast(40.0f, Vector3{}, nullptr);
    EXPECT_FLOAT_EQ(Amplitude(), 0.0f);
}

TEST_F(CameraShakeTest, ShotsAndImpactsShakeByTheirOwnPower) {
    Start(kRealTimeRow);
    // A 120 mm round: 1,700 m/s, 8.2 kg.
    battle->ShakeCameraForShot(8.2f, 1700.0f, Vector3{}, nullptr);
    // Mass is the first argument and speed the second; the result is about 0.184 x 7 = 1.29.
    EXPECT_NEAR(Amplitude(), 1700.0f * 1700.0f * std::pow(8.2f, 0.55f) * 2e-8f * 7.0f, 1e-5f);
    Start(kRealTimeRow);
    battle->ShakeCameraForImpact(20.0f, 30.0f, Vector3{}, nullptr);
    // 600 x 0.00015 = 0.09, times 7 gives 0.63.
    EXPECT_NEAR(Amplitude(), 20.0f * 30.0f * 0.00015f * 7.0f, 1e-6f);
}

}  // namespace
