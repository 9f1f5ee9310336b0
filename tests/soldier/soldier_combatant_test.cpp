// The soldier as a target and observer: his signature factor by factor, the
// threat of a passing round by the angle it came from, the player's sighting
// and its cache, the end of his hiding, his radio, his body against a
// round's path, his record for the team's spotting pass and his small
// answers to the battle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "battle/Battle.h"
#include "battle/SpotterRecord.h"
#include "combat/Projectile.h"
#include "gfx/Capsule.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "map/MapLocation.h"
#include "platform/NumericHelpers.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/SoldierActions.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "support/FakeClock.h"
#include "support/PhaseRows.h"
#include "unit/MovementModes.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// The first action row with the flags asked for.
std::int32_t ActionWith(bool atRest, bool ducking, bool moving) {
    // The search starts at row 1, so row 0 is never returned. All three flags must match exactly:
    // a row that is at rest and also ducking does not answer a call for (true, false, false). The
    // first match wins.
    for (std::int32_t a = 1; a < kSoldierActionCount; ++a) {
        const SoldierActionRow& row = kSoldierActions[a];
        if ((row.atRest != 0) == atRest && (row.ducking != 0) == ducking && (row.moving != 0) == moving) return a;
    }
    // Callers that go on to use the row check it with ASSERT_GT first, since -1 is no index into
    // the table.
    return -1;
}

// Starts each test from a soldier whose factors are 1, so that a change to one field shows that
// field's effect alone.
class SoldierCombatantTest : public BlastWorld {
protected:
    // Each call adds another man at the same point. Tests use this to get two men who differ only
    // in side, or who do not differ at all.
    Soldier* Standing(std::int32_t side = 0) {
        Soldier* s = AddActiveSoldier(side, at);
        s->experience = 2;  // signature and spotting factors 1
        s->SetActionQuietly(ActionWith(true, false, false));
        return s;
    }
    const Vector3 at{20.0f, 20.0f, 0.0f};
};

// The scaled signature takes the posture (600, 500 and 400 here) and then the scale, so 400 at
// scale 0.5 gives 200. The plain one does not take the posture: it is still measured from 1000
// below, while the man keeps posture 2.
TEST_F(SoldierCombatantTest, TheSignatureIsTakenFactorByFactor) {
    Soldier* s = Standing();
    // This ground lets the whole signature through. On another type every number below would
    // shrink by that type's factor.
    ASSERT_EQ(s->CachedLocation()->type, kNewCellTerrainType);
    EXPECT_FLOAT_EQ(s->SpottingSignature(), 1000.0f) << "still, middle experience, open ground";
    EXPECT_FLOAT_EQ(s->SpottingSignatureScaled(1.0f), 600.0f);
    s->posture = 1;
    EXPECT_FLOAT_EQ(s->SpottingSignatureScaled(1.0f), 500.0f);
    s->posture = 2;
    EXPECT_FLOAT_EQ(s->SpottingSignatureScaled(1.0f), 400.0f);
    EXPECT_FLOAT_EQ(s->SpottingSignatureScaled(0.5f), 200.0f);

    s->experience = 0;
    EXPECT_FLOAT_EQ(s->SpottingSignature(), 1000.0f * ExperienceValue(0, 4));
    // Experience goes back to the level with factor 1, or the movement checks would carry the
    // factor of level 0 as well.
    s->experience = 2;

    const std::int32_t walking = ActionWith(false, false, true);
    ASSERT_GT(walking, 0);
    s->SetActionQuietly(walking);
    // The mode picks the row that gives both the pace factor and the concealment class. It counts
    // only while the action is a moving one: it stays 3 in the ducking check below, yet mode 0's
    // class is expected there.
    s->moveMode = 3;
    EXPECT_FLOAT_EQ(s->SpottingSignature(), 1000.0f * kMovementModes[3].soldierPace);
    EXPECT_EQ(s->MoveSpeedClass(), kMovementModes[3].concealmentClass);

    const std::int32_t ducking = ActionWith(false, true, false);
    ASSERT_GT(ducking, 0);
    s->SetActionQuietly(ducking);
    // e = 1 on open ground: 1 x (-1.905173 + 2.636086 - 0.1655597 + 0.1315874).
    EXPECT_NEAR(s->SpottingSignature(), 1000.0f * 0.6969407f, 0.01f);
    EXPECT_EQ(s->MoveSpeedClass(), kMovementModes[0].concealmentClass) << "standing still: mode 0's class";
}

// The factor multiplies the signature, so of 1000 a type 9 ground leaves 400. A negative type is
// accepted and hides nothing.
TEST(SoldierSignatureGround, TheGroundsLetThroughTheirShareOfASoldiersSignature) {
    EXPECT_FLOAT_EQ(SignatureFactor(kNewCellTerrainType), 1.0f);
    EXPECT_FLOAT_EQ(SignatureFactor(1), 0.35f);
    EXPECT_FLOAT_EQ(SignatureFactor(9), 0.4f);
    EXPECT_FLOAT_EQ(SignatureFactor(kStoreyTerrainType), 0.05f);
    EXPECT_FLOAT_EQ(SignatureFactor(-3), 1.0f);
}

// The threat is a base that falls with the passing distance, multiplied by a cubic in the angle
// between the soldier's heading and the round's origin.
TEST_F(SoldierCombatantTest, ARoundFromBehindThreatensMoreThanOneFromAhead) {
    Soldier* s = Standing();
    s->SetHeading(0.0f);  // facing +x
    s->UpdateBounds();
    const Vector3 centre = s->bounds.centre;
    // A round passing across his front at a distance, fired from the angle.
    const auto threat = [&](float fromAngle, float passAt) {
        // The origin alone sets the angle and the 6 m stretch flown alone sets the passing
        // distance, so the two vary independently.
        Projectile round;
        round.origin = centre + Vector3(100.0f * std::cos(fromAngle), 100.0f * std::sin(fromAngle), 0.0f);
        round.previousPosition = centre + Vector3(passAt, -3.0f, 0.0f);
        round.position = centre + Vector3(passAt, 3.0f, 0.0f);
        return s->ThreatFrom(round);
    };
    struct Case {
        float angle, pass, threat;
    };
    // The base is 1.5 at 1 m and 0.6 at 5 m. The cubic gives 1 ahead, about 2 at a quarter turn
    // and about 3 behind, so a round passing 5 m off from behind threatens 0.6 x 3 = 1.8.
    const Case cases[] = {
        {0.0f, 1.0f, 1.5f},                                          // ahead, 1 m off
        {kHalfPi, 5.0f, 0.6f * (((-0.092878f * kHalfPi + 0.43764f) * kHalfPi + 0.17839f) * kHalfPi + 1.0f)},
        {kPi, 5.0f, 0.6f * (((-0.092878f * kPi + 0.43764f) * kPi + 0.17839f) * kPi + 1.0f)},
        {kPi, 7.5f, 0.0f},                                           // beyond 7 m
    };
    for (const Case& c : cases) EXPECT_NEAR(threat(c.angle, c.pass), c.threat, 1e-4f) << c.angle << " " << c.pass;
    EXPECT_NEAR(threat(kPi, 5.0f), 1.8f, 0.05f);

    // Moving, the base alone; a casualty or a passenger, nothing.
    s->SetActionQuietly(ActionWith(false, false, true));
    EXPECT_FLOAT_EQ(threat(kPi, 5.0f), 0.6f);
    // He is put at rest again, so that the zeros below come from riding and from being a casualty
    // and not from a change of action.
    s->SetActionQuietly(ActionWith(true, false, false));
    Vehicle* carrier = AddBattleVehicle(world.battle, 0, at);
    // A passenger: he sits hidden in one of its positions.
    carrier->positions.emplace_back();
    carrier->positions.back().occupant = s;
    s->vehicle = carrier;
    EXPECT_FLOAT_EQ(threat(kPi, 1.0f), 0.0f);
    // The vehicle link has to go before the casualty is tested, or riding alone would explain the
    // zero.
    s->vehicle = nullptr;
    s->casualtyTime = 10;
    EXPECT_FLOAT_EQ(threat(kPi, 1.0f), 0.0f);
}

// Adds a clock the test moves by hand. The clock goes forward first and the frame clock follows,
// so that the frame takes in the new time.
struct ClockedCombatantTest : SoldierCombatantTest {
    FakeClock clock;
    void Advance(std::uint32_t ms) {
        clock.Advance(ms);
        environment.AdvanceFrameClock();
    }
};

TEST_F(ClockedCombatantTest, ThePlayersSightingIsKeptFor400MsOnlyByCallersWithAReport) {
    world.battle.SetPhaseRow(FindPhaseRow(true, 2, 0));  // a battle under way
    Advance(0);
    Soldier* s = Standing(0);
    host.localSide = 0;
    EXPECT_TRUE(s->CachedSighting(nullptr)) << "his own side sees him";
    // Changing the local side turns the true answer round while the soldier stays as he was. An
    // answer that does not change can therefore only be a kept one.
    host.localSide = 1;  // now he is the enemy, and nobody sees him
    EXPECT_FALSE(s->CachedSighting(nullptr)) << "without a report nothing was kept";
    host.localSide = 0;
    ContactMemory report;
    EXPECT_TRUE(s->CachedSighting(&report));
    host.localSide = 1;
    Advance(399);
    EXPECT_TRUE(s->CachedSighting(&report)) << "399 ms later the kept answer";
    // 399 + 2 = 401 ms since the answer was kept. The two checks lie on either side of the limit,
    // and 400 itself is not tried.
    Advance(2);
    EXPECT_FALSE(s->CachedSighting(&report)) << "401 ms later checked again";
}

TEST_F(SoldierCombatantTest, APassengerIsNeverSeenThroughHisOwnCheckAndTheDrawFilterFollowsThePass) {
    Soldier* s = Standing(0);
    EXPECT_TRUE(s->IsSeenByPlayer(false));
    Vehicle* carrier = AddBattleVehicle(world.battle, 0, at);
    carrier->positions.emplace_back();
    carrier->positions.back().occupant = s;
    s->vehicle = carrier;
    EXPECT_FALSE(s->IsSeenByPlayer(false));
    s->vehicle = nullptr;

    // With shadows: a man in the open shows in the shadow passes, not the
    // final one (unless the GL gives soldiers no shadows).
    world.battle.shadowsActive = true;
    // These two globals outlive the test, so their values are saved here and put back at the end.
    // The checks between are EXPECTs, which do not leave the function when they fail, so the
    // restoring lines are reached.
    const std::int32_t vendor = gGlVendor;
    const std::int32_t pass = gShadowPassMode;
    gGlVendor = 1;
    gShadowPassMode = 0;
    EXPECT_FALSE(s->IsSeenByPlayer(false));
    gShadowPassMode = 1;
    EXPECT_TRUE(s->IsSeenByPlayer(false));
    gGlVendor = 0;
    gShadowPassMode = 0;
    EXPECT_TRUE(s->IsSeenByPlayer(false));
    gGlVendor = vendor;
    gShadowPassMode = pass;
}

TEST_F(SoldierCombatantTest, ClearingTheMarkPanicsOnlyAManOnFootHiddenWithFooting) {
    struct Case {
        std::int32_t mark;
        bool riding;
        bool routs;
    };
    // Only mark 2 on a man on foot routs him. Mark 1, no mark, or mark 2 on a man in a vehicle is
    // just cleared.
    for (const Case& c : {Case{2, false, true}, Case{1, false, false}, Case{2, true, false}, Case{0, false, false}}) {
        SCOPED_TRACE(c.mark);
        // A new man for each case, because the rout and action 40 of the first case would
        // otherwise carry over into the next.
        Soldier* s = Standing();
        s->hideMark = c.mark;
        if (c.riding) s->vehicle = AddBattleVehicle(world.battle, 0, at);
        s->ClearMark(true);
        EXPECT_EQ(s->hideMark, 0);
        EXPECT_EQ(s->routed, c.routs);
        EXPECT_EQ(s->state == 40, c.routs);
    }
}

TEST_F(SoldierCombatantTest, TheRadioOutranksTheHandset) {
    Soldier* s = Standing();
    EXPECT_EQ(s->CommunicationsLevel(), 0);
    s->gear.flags[4] = true;
    EXPECT_EQ(s->CommunicationsLevel(), 1);
    // The first flag stays set, so level 2 is the answer for a man with both.
    s->gearFlags.flags[2] = true;
    EXPECT_EQ(s->CommunicationsLevel(), 2);
}

TEST_F(SoldierCombatantTest, HisBodyMeetsAPathThroughItAndNotOneBesideIt) {
    Soldier* s = Standing();
    // Without a posed model his body stands upright over his feet.
    const Segment through(at + Vector3(-3.0f, 0.0f, 1.2f), Vector3(6.0f, 0.0f, 0.0f));
    // A segment is a start and a displacement, not two end points. The first path runs from 3 m
    // before him to 3 m beyond, this one passes 0.5 m to his side, and the next stops 1 m short.
    const Segment beside(at + Vector3(-3.0f, 0.5f, 1.2f), Vector3(6.0f, 0.0f, 0.0f));
    const Segment short_(at + Vector3(-3.0f, 0.0f, 1.2f), Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(s->ShapeIntersects(&through, &through));
    EXPECT_FALSE(s->ShapeIntersects(&beside, &beside));
    EXPECT_FALSE(s->ShapeIntersects(&short_, &short_)) << "a path that ends before him";
    s->posture = 2;
    EXPECT_FALSE(s->ShapeIntersects(&through, &through)) << "lying, 1.2 m is above him";

    // A round of the other side that reaches him is stopped or passes on.
    Soldier* target = Standing(1);
    Projectile round;
    round.ammunition = 0;
    round.owner = s;
    round.previousPosition = through.start;
    round.position = through.End();
    EXPECT_TRUE(round.CollidesWith(*target));
    // This man stands on the same path as the target and differs only in side, which is what the
    // round compares with its owner's.
    EXPECT_FALSE(round.CollidesWith(*Standing(0))) << "no round hits its own side";
    round.velocity = Vector3(800.0f, 0.0f, 0.0f);
    round.OnContact(*target, 50, true, nullptr);
    EXPECT_TRUE(round.pendingImpact) << "a massless round passes nobody";
}

TEST_F(SoldierCombatantTest, HisSpotterRecordTakesHisActionViewAndExperience) {
    Soldier* s = Standing();
    s->SetHeading(1.0f);
    s->experience = 4;
    SpotterRecord record;
    s->MakeSpotterRecord(record);
    EXPECT_TRUE(record.actionFlagA);
    EXPECT_FALSE(record.actionFlagB);
    EXPECT_FALSE(record.moving);
    EXPECT_NEAR(record.heading, 1.0f, 1e-5f);
    EXPECT_NEAR(record.halfViewAngle, kPi, 1e-4f) << "the plain rifle's set sees all round";
    EXPECT_FLOAT_EQ(record.viewOffset, 0.0f);
    EXPECT_FLOAT_EQ(record.experienceFactor, ExperienceValue(4, 3));
    EXPECT_FLOAT_EQ(record.acuity, 1.0f);
    EXPECT_EQ(record.target.kind, TargetRef::kNone);
    EXPECT_EQ(record.speaker, s);
    EXPECT_EQ(record.vehicle, nullptr);

    Soldier* enemy = Standing(1);
    enemy->MakeTargetRef(s->fireTarget.target);
    // The same record is filled a second time, so the target left by the first call must be
    // overwritten.
    s->MakeSpotterRecord(record);
    EXPECT_EQ(record.target.kind, TargetRef::kSoldier);
    EXPECT_TRUE(enemy->IsTargetRef(record.target));
    EXPECT_FALSE(s->IsTargetRef(record.target));
}

TEST_F(SoldierCombatantTest, ARemovedSoldierLeavesOnlyATargetThatNamesHim) {
    Soldier* s = Standing();
    Soldier* enemy = Standing(1);
    Vehicle* car = AddBattleVehicle(world.battle, 1, at);
    car->MakeTargetRef(s->fireTarget.target);
    s->OnSoldierRemoved(enemy);
    EXPECT_EQ(s->fireTarget.target.kind, TargetRef::kVehicle);
    enemy->MakeTargetRef(s->fireTarget.target);
    // Another man of the same side at the same point is removed. The target stays, so the match is
    // on the man himself and not on side or place.
    s->OnSoldierRemoved(Standing(1));
    EXPECT_EQ(s->fireTarget.target.kind, TargetRef::kSoldier);
    s->OnSoldierRemoved(enemy);
    EXPECT_EQ(s->fireTarget.target.kind, TargetRef::kNone);
}

TEST_F(SoldierCombatantTest, AStandingSoldierWithoutAPathHasTheDefaultCapsuleAxis) {
    Soldier* s = Standing();
    Capsule body;
    s->BodyCapsule(body);
    EXPECT_FLOAT_EQ(body.radius, 0.28f);
    EXPECT_FLOAT_EQ(body.axis.delta.x, 0.27f);
    EXPECT_FLOAT_EQ(body.axis.delta.y, 0.0f);
    s->pathPoints.emplace_back();
    // The path point lies 10 m along +y, but the axis only turns that way and keeps its length of
    // 0.27.
    s->pathPoints.back().point = at + Vector3(0.0f, 10.0f, 0.0f);
    s->BodyCapsule(body);
    EXPECT_NEAR(body.axis.delta.y, 0.27f, 1e-5f);
    EXPECT_NEAR(body.axis.delta.x, 0.0f, 1e-5f);
}

TEST(SoldierAnimationRate, FarSoldiersArePosedLessOftenAndAFrameCountsAtLeastOneMillisecond) {
    struct Case {
        float distance, frameMs;
        std::int32_t frames;
    };
    // The interval stops growing with distance at 3900 ms: 130 frames of 30 ms at 600 m and at
    // 5000 m alike. A frame time below 1 ms counts as 1, hence 3900 frames for both 0 and 0.25.
    // The result is never below one frame, even when a frame lasts 2000 ms.
    const Case cases[] = {
        {100.0f, 30.0f, 1}, {300.0f, 30.0f, 72}, {600.0f, 30.0f, 130}, {5000.0f, 30.0f, 130},
        {101.0f, 2000.0f, 1}, {600.0f, 0.0f, 3900}, {600.0f, 0.25f, 3900},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnimationIntervalFrames(c.distance, c.frameMs), c.frames) << c.distance << " " << c.frameMs;
    }
}

}  // namespace
