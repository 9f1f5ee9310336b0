// A soldier's body points, which rounds meet him by: every round of a step
// that passes near him asks for them, so the full-detail pose taken at this
// time stands for the later askers, and it is taken again when the figure
// was posed at a lower detail meanwhile, when its clips start anew, or when
// the time moves on. The points follow him when he moves within the time,
// and his head is found in each new environment's names.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "soldier/Soldier.h"
#include "support/MadeSoldierTest.h"

namespace {

bool Same(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

class SoldierBodyPointsTest : public MadeSoldierTest {
protected:
    void SetUp() override {
        MadeSoldierTest::SetUp();
        soldier = StandingRifleman({20.0f, 20.0f, 0.0f});
        ASSERT_NE(soldier, nullptr);
        // His head is a bone of his posed figure, in this test's environment
        // as in every other's.
        Vector3 head, pelvis;
        soldier->BodyPoints(head, pelvis);
        Vector3 bone;
        ASSERT_TRUE(soldier->model.BoneTransform(Soldier::HeadBoneId(), false, &bone, nullptr));
        ASSERT_TRUE(Same(bone, head));
    }
    void Advance(std::uint32_t ms) { MadeSoldierTest::Advance(*soldier, ms); }
    // The points from a pose taken afresh, as if nobody had asked before.
    void FreshPoints(Vector3& head, Vector3& pelvis) {
        soldier->model.lastPoseTime = 0;
        soldier->model.boneCache.clear();
        soldier->BodyPoints(head, pelvis);
    }

    Soldier* soldier = nullptr;
};

TEST_F(SoldierBodyPointsTest, AskedAgainAtTheSameTimeTheyAreTheFullDetailPointsOfAFreshPose) {
    Vector3 head, pelvis;
    FreshPoints(head, pelvis);
    ASSERT_GT(head.z, pelvis.z);

    Vector3 again, againPelvis;
    soldier->BodyPoints(again, againPelvis);
    EXPECT_TRUE(Same(again, head));
    EXPECT_TRUE(Same(againPelvis, pelvis));

    // Drawn meanwhile at the lowest detail at this time (its clips started
    // anew, so the drawing posed him again): his points are posed afresh.
    soldier->model.lastPoseTime = 0;
    soldier->model.boneLevelLimit = 0;
    soldier->model.UpdatePose();
    ASSERT_EQ(soldier->model.poseLevelLimit, 0);
    soldier->BodyPoints(again, againPelvis);
    EXPECT_TRUE(Same(again, head));
    EXPECT_TRUE(Same(againPelvis, pelvis));
}

TEST_F(SoldierBodyPointsTest, TheyFollowHimWithinTheTimeAndArePosedAgainWhenTheTimeMovesOn) {
    Vector3 head, pelvis;
    soldier->BodyPoints(head, pelvis);
    // Moved within the step: the same pose where he now stands.
    soldier->position = {20.0f, 30.0f, 0.0f};
    soldier->UpdateBounds();
    Vector3 moved, movedPelvis;
    soldier->BodyPoints(moved, movedPelvis);
    Vector3 fresh, freshPelvis;
    FreshPoints(fresh, freshPelvis);
    EXPECT_TRUE(Same(moved, fresh));
    EXPECT_TRUE(Same(movedPelvis, freshPelvis));
    EXPECT_NEAR(moved.y - head.y, 10.0f, 1e-3f);

    // Later, his clips have moved on: what he answers is the pose of the
    // new time, as a fresh pose gives it.
    for (std::int32_t i = 0; i < 6; ++i) Advance(50);
    soldier->BodyPoints(moved, movedPelvis);
    FreshPoints(fresh, freshPelvis);
    EXPECT_TRUE(Same(moved, fresh));
    EXPECT_TRUE(Same(movedPelvis, freshPelvis));
}

}  // namespace
