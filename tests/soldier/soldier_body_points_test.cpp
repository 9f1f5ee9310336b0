// A soldier's body points, which rounds meet him by: every round of a step
// that passes near him asks for them, so the full-detail pose taken at this
// time stands for the later askers, and it is taken again when the figure
// was posed at a lower detail meanwhile, when its clips start anew, or when
// the time moves on. The points follow him when he moves within the time,
// and his head is found in each new environment's names. Within a collision
// pass the points found first stand until a contact handler has run: the
// pass meets the same men, in the same order and by the same points, as
// asking for them afresh each time does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Segment.h"
#include "model/WorldObjectMotion.h"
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

// A round of the test: it meets a man where its step's path touches his
// body, as a round in flight does, and notes each touch with the points it
// met him by. A handler may lift the man it met (the display lift blends
// him up in place: his position and orientation stay as they were).
struct TestRound : WorldObject {
    bool CollidesWith(WorldObject& other) override {
        auto* man = dynamic_cast<Soldier*>(&other);
        if (man == nullptr) return false;
        const Segment path(previousPosition, position - previousPosition);
        return man->ShapeIntersects(&path, &path);
    }
    bool OnContact(WorldObject& other, std::uint32_t, bool, std::int32_t*) override {
        auto& man = static_cast<Soldier&>(other);
        Vector3 head, pelvis;
        man.BodyPoints(head, pelvis);
        char line[160];
        std::snprintf(line, sizeof line, "round %d meets %d at %a %a %a", name, man.Id(), head.x, head.y, head.z);
        (*log).push_back(line);
        if (lifts) {
            man.motion.tiltFrom = 0.15f;
            man.motion.liftFrom = 0.2f;
            man.motion.tiltStartTime = static_cast<std::int32_t>(gEnvironment->GameTime()) + 1000;
            man.motion.tiltEndTime = man.motion.tiltStartTime + 1000;
        }
        return false;
    }
    int name = 0;
    bool lifts = false;
    std::vector<std::string>* log = nullptr;
};

TEST_F(SoldierBodyPointsTest, APassMeetsTheMenByTheSamePointsAsAskingAfreshEachTime) {
    // Three men, unsized (every round tests every man), posed by their
    // clips; rounds cross each of them at heights from his feet to above
    // his head, and every second round lifts the man it met.
    std::vector<Soldier*> men{soldier};
    for (std::int32_t i = 1; i < 3; ++i) {
        Soldier* other = StandingRifleman({20.0f + 6.0f * static_cast<float>(i), 20.0f, 0.0f});
        ASSERT_NE(other, nullptr);
        men.push_back(other);
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        gEnvironment->SetGameTime(gEnvironment->GameTime() + 50);
        for (Soldier* man : men) man->Tick(50);
    }
    const auto pass = [&](bool keep) {
        UseContactTestSerial(keep);
        std::vector<std::string> log;
        std::vector<std::unique_ptr<TestRound>> rounds;
        std::vector<WorldObject*> movers;
        for (int n = 0; n < 72; ++n) {
            auto round = std::make_unique<TestRound>();
            round->name = n;
            round->log = &log;
            const float x = 19.85f + 0.1f * static_cast<float>(n % 4) + 6.0f * static_cast<float>(n % 3);
            const float z = 0.1f + 0.035f * static_cast<float>(n);
            round->previousPosition = {x, 10.0f, z};
            round->position = {x, 30.0f, z};
            round->UpdateBounds();  // unsized: it meets every man's sphere
            movers.push_back(round.get());
            rounds.push_back(std::move(round));
        }
        std::vector<WorldObject*> candidates;
        for (Soldier* man : men) {
            man->bounds.radius = 1.0e24f;
            man->motion.tiltEndTime = man->motion.tiltStartTime;
            candidates.push_back(man);
        }
        // Every second round lifts the man it meets.
        for (std::size_t n = 0; n < rounds.size(); n += 2) rounds[n]->lifts = true;
        CollideMovedObjects(movers, candidates, 50);
        UseContactTestSerial(true);
        return log;
    };
    const std::vector<std::string> afresh = pass(false);
    const std::vector<std::string> kept = pass(true);
    EXPECT_GT(afresh.size(), 10u) << "the rounds met the men";
    EXPECT_EQ(kept, afresh);
}

}  // namespace
