// The direct-fire choice: thresholds by shot kind, the rule base's input
// classes and score, sufficiency, turn and range-band curves, the threat
// classes, the keeping and weighing of pairs, the sight-ordered choice and
// the draws it makes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "combat/DirectFire.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"

namespace {

// A target told apart by its location index alone, which is all the choice tests compare.
TargetRef Spot(std::int32_t index) {
    TargetRef t;
    t.kind = TargetRef::kLocation;
    t.locationIndex = index;
    return t;
}

// One row of inputs for FireThreshold, with the threshold and the cover-arc flag it should give
// back.
struct ThresholdCase {
    std::int32_t kind;
    bool restraint, launcher, riding, computer;
    float base;
    float expected;
    bool coverArc;
};

TEST(FireThresholdTest, ByShotKind) {
    // Besides the sums noted in the rows, two limits show: kind 6 with restraint and a base of 6.0
    // would come to 8.0 but is held to 6.5, and kind 7 on the computer side would come to 1.0 -
    // 0.75 - 0.75 = -0.5 but is held to 0.1.
    const ThresholdCase cases[] = {
        {1, false, false, false, false, 1.0f, 0.75f, false},
        {1, true, false, false, false, 1.0f, 1.5f, false},
        {1, true, true, false, false, 1.0f, 0.75f, false},  // launchers are never held back
        {20, true, false, false, false, 1.0f, 1.5f, false},
        {3, false, false, true, false, 1.0f, 0.5f, false},
        {3, true, false, false, false, 1.0f, 6.1f, false},
        {4, false, false, false, false, 1.0f, 5.2f, false},
        {3, true, true, false, false, 1.0f, 6.1f, false},  // the raw flag counts here
        {6, false, false, false, false, 1.5f, 1.5f, false},
        {6, true, false, false, false, 1.0f, 3.7f, false},   // raised to 1.7, plus 2
        {6, true, false, false, false, 1.97f, 3.97f, false},
        {7, false, false, true, false, 1.9f, 0.75f, true},   // 1.9 - 0.75 - 0.75, held to 0.75
        {7, false, false, true, true, 1.0f, 0.1f, true},     // computer side floor 0.1
        {6, true, false, false, false, 6.0f, 6.5f, false},
        {8, true, false, false, false, 1.0f, 1.0f, false},
        {9, false, false, false, true, 1.0f, 6.1f, false},
        {9, false, false, false, false, 1.0f, 6.9f, false},
        {11, false, false, false, false, 1.0f, 4.2f, false},
        {12, false, false, false, false, 1.0f, 5.0f, false},
        {13, false, false, false, false, 1.0f, 5.7f, false},
    };
    for (const auto& c : cases) {
        FireThresholdInputs in;
        in.kind = c.kind;
        in.restraint = c.restraint;
        in.launcher = c.launcher;
        in.ridingVehicle = c.riding;
        in.computerSide = c.computer;
        in.fireAtWillBase = c.base;
        // Starts as the opposite of the expected value, so the check fails if FireThreshold leaves
        // the flag unwritten, be it true or false.
        bool coverArc = !c.coverArc;
        EXPECT_NEAR(FireThreshold(in, &coverArc), c.expected, 1e-5f) << "kind " << c.kind;
        EXPECT_EQ(coverArc, c.coverArc) << "kind " << c.kind;
    }
    // Three of the bases in the table above, 1.0, 1.9 and 1.97, are these factors.
    EXPECT_FLOAT_EQ(FireAtWillExperienceFactor(0), 1.0f);
    EXPECT_FLOAT_EQ(FireAtWillExperienceFactor(2), 1.9f);
    EXPECT_FLOAT_EQ(FireAtWillExperienceFactor(9), 1.97f);
}

TEST(FireScoreTest, ClassesAndRules) {
    // The four entries are degrees of belonging to the classes none, low, medium and high, in that
    // order. They need not add up to 1: an effect of 4.0 is 0.75 medium and 0.5 high.
    std::array<float, 4> e{};
    EffectClasses(0.0f, e);
    EXPECT_EQ(e, (std::array<float, 4>{1.0f, 0.0f, 0.0f, 0.0f}));
    EffectClasses(1.075f, e);  // halfway down low, halfway up medium
    EXPECT_NEAR(e[1], 0.5f, 1e-5f);
    EXPECT_NEAR(e[2], 0.5f, 1e-5f);
    EffectClasses(4.0f, e);
    EXPECT_NEAR(e[2], 0.75f, 1e-5f);
    EXPECT_NEAR(e[3], 0.5f, 1e-5f);
    std::array<float, 2> p{};
    // Entry 0 is low and entry 1 high. A preference of 0.1 is still fully low while already a
    // tenth high.
    PreferenceClasses(0.1f, p);
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_NEAR(p[1], 0.1f, 1e-6f);

    // Inputs that belong wholly to one class, so that a single rule decides the score. For
    // ammunition, entry 0 is scarce and entry 1 plenty.
    const std::array<float, 2> plenty{0.0f, 1.0f}, scarce{1.0f, 0.0f}, high{0.0f, 1.0f}, low{1.0f, 0.0f};
    const std::array<float, 4> threat3{0, 0, 0, 1}, threat0{1, 0, 0, 0}, effectHigh{0, 0, 0, 1},
        effectNone{1, 0, 0, 0}, effectMedium{0, 0, 1, 0};
    EXPECT_FLOAT_EQ(FireScore(plenty, high, threat3, effectHigh), 7.0f);
    // With no effect on the target the score is 0, even where the other inputs are at their best.
    EXPECT_FLOAT_EQ(FireScore(plenty, high, threat3, effectNone), 0.0f);
    EXPECT_FLOAT_EQ(FireScore(scarce, low, threat3, effectHigh), 3.0f);
    EXPECT_FLOAT_EQ(FireScore(plenty, low, threat0, effectMedium), 1.0f);
    EXPECT_FLOAT_EQ(FireScore(scarce, high, threat3, effectMedium), 5.0f);
    // Half plenty, half scarce: rules 7 and 6 (high preference), 4 and 3 (low).
    const std::array<float, 2> half{0.5f, 0.5f};
    // Rules that hold in part are averaged by their weight: (7 + 6) / 2 = 6.5 here and (4 + 3) / 2
    // = 3.5 below.
    EXPECT_FLOAT_EQ(FireScore(half, std::array<float, 2>{0.0f, 1.0f}, threat3, effectHigh), 6.5f);
    EXPECT_FLOAT_EQ(FireScore(half, low, threat3, effectHigh), 3.5f);
}

TEST(ShotSufficiencyTest, QuadraticsByWarheadClass) {
    // x = (n - 1) / rate.
    EXPECT_FLOAT_EQ(ShotSufficiency(1, 4.0f, 0, false, false), 0.0f);
    // (13 - 1) / 4 = 3, where class 0 has reached the full 1.
    EXPECT_FLOAT_EQ(ShotSufficiency(13, 4.0f, 0, false, false), 1.0f);  // x = 3
    // Nine shots at a rate of 4 give x = 2, so class 0 yields (0.0614 + 0.2542) * 2 - 0.0388 =
    // 0.5924. The next three lines use the same x with the coefficients of other warhead classes.
    EXPECT_NEAR(ShotSufficiency(9, 4.0f, 0, false, false), (0.0307f * 2 + 0.2542f) * 2 - 0.0388f, 1e-5f);
    EXPECT_NEAR(ShotSufficiency(9, 4.0f, 1, false, false), (-0.0248f * 2 + 0.3514f) * 2 - 0.0522f, 1e-5f);
    EXPECT_NEAR(ShotSufficiency(9, 4.0f, 3, false, false), (-0.0194f * 2 + 0.2846f) * 2 - 0.0423f, 1e-5f);
    EXPECT_NEAR(ShotSufficiency(9, 4.0f, 5, false, false), (-0.0248f * 2 + 0.3236f) * 2 - 0.048f, 1e-5f);
    EXPECT_FLOAT_EQ(ShotSufficiency(25, 4.0f, 2, false, false), 1.0f);  // x = 6
    // The computer side counts three times; a primary target half as many
    // again, truncated.
    EXPECT_FLOAT_EQ(ShotSufficiency(3, 4.0f, 5, true, false), ShotSufficiency(9, 4.0f, 5, false, false));
    // 3 * 1.5 = 4.5, truncated to 4 shots.
    EXPECT_FLOAT_EQ(ShotSufficiency(3, 4.0f, 5, false, true), ShotSufficiency(4, 4.0f, 5, false, false));
    // No shots give x = -0.25, where the quadratic is negative; the result is held at 0. The
    // single shot above is held too, since x = 0 alone would give -0.0388.
    EXPECT_FLOAT_EQ(ShotSufficiency(0, 4.0f, 0, false, false), 0.0f);
}

// The first argument is the curve number that TurnCurveFor picks, the second the angle to turn in
// degrees.
TEST(TurnFactorTest, Curves) {
    EXPECT_NEAR(TurnFactor(5, 90.0f), 0.3966f, 1e-3f);
    // Curve 5 dips slightly below 0 for a target right behind, so callers can't take the factor to
    // lie between 0 and 1. The preference test below relies on this.
    EXPECT_NEAR(TurnFactor(5, 180.0f), -0.0238f, 1e-3f);
    EXPECT_FLOAT_EQ(TurnFactor(5, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(TurnFactor(4, 0.0f), 1.0f);
    EXPECT_LT(TurnFactor(4, 180.0f), TurnFactor(4, 30.0f));
    EXPECT_NEAR(TurnFactor(0, 100.0f), 1.0f - 0.052f - 0.0714f, 1e-5f);
    EXPECT_NEAR(TurnFactor(2, 90.0f), 0.8f, 1e-3f);
    EXPECT_NEAR(TurnFactor(3, 90.0f), 0.6004f, 1e-4f);
}

TEST(ShotThreatTest, BandsAndLevelsAtTwoHundredMetres) {
    std::array<float, 7> bands{};
    // The bands overlap: 200 m lies half in band 1, fully in band 2 and 0.2727 in band 3, so the
    // memberships add up to more than 1.
    RangeBandMemberships(200.0f, bands);
    EXPECT_FLOAT_EQ(bands[0], 0.0f);
    EXPECT_FLOAT_EQ(bands[1], 0.5f);
    EXPECT_FLOAT_EQ(bands[2], 1.0f);
    EXPECT_NEAR(bands[3], 0.2727f, 1e-4f);
    EXPECT_FLOAT_EQ(bands[4], 0.0f);

    // One threat level per range band. Each level collects the memberships of the bands rated with
    // it: bands 1 and 3 are rated 1, which gives 0.5 + 0.2727 = 0.7727, and band 2 alone gives
    // level 2 its 1.0.
    const std::array<std::int32_t, 7> ratings{0, 1, 2, 1, 0, 0, 0};
    std::array<float, 4> threat{};
    ThreatClasses(ratings, 200.0f, false, threat);
    EXPECT_NEAR(threat[1], 0.7727f, 1e-4f);
    EXPECT_FLOAT_EQ(threat[2], 1.0f);
    EXPECT_FLOAT_EQ(threat[3], 0.0f);
    // With the flag set, the three bands that count at 200 m move up one level: 0.7727 passes from
    // level 1 to level 2, and 1.0 from level 2 to level 3.
    ThreatClasses(ratings, 200.0f, true, threat);
    EXPECT_FLOAT_EQ(threat[1], 0.0f);
    EXPECT_NEAR(threat[2], 0.7727f, 1e-4f);
    EXPECT_FLOAT_EQ(threat[3], 1.0f);

    // Busy with another target it is rated as dangerous as against either.
    std::array<std::int32_t, 7> merged{0, 1, 2, 1, 0, 0, 0};
    // Merges in place and keeps the higher rating of each band, so 0 and 3 become 3 while 2 and 0
    // stay 2.
    MergeThreatRatings(merged, std::array<std::int32_t, 7>{3, 0, 0, 2, 0, 0, 1});
    EXPECT_EQ(merged, (std::array<std::int32_t, 7>{3, 1, 2, 2, 0, 0, 1}));
}

TEST(ShotPreferenceTest, OpenGroundCaps) {
    EXPECT_FLOAT_EQ(OpenGroundCap(1, false, true), 0.75f);
    EXPECT_FLOAT_EQ(OpenGroundCap(1, false, false), 0.5f);
    EXPECT_FLOAT_EQ(OpenGroundCap(2, false, false), 0.0f);
    EXPECT_FLOAT_EQ(OpenGroundCap(3, false, true), 0.25f);
    EXPECT_FLOAT_EQ(OpenGroundCap(2, true, false), 0.5f);
    EXPECT_FLOAT_EQ(OpenGroundCap(3, true, false), 0.25f);
    // A cap above 1 is no cap at all, because the preference itself does not exceed 1.
    EXPECT_GT(OpenGroundCap(1, true, false), 1.0f);
    EXPECT_GT(OpenGroundCap(0, false, false), 1.0f);
}

TEST(ShotAmmunitionTest, AntiArmourFirstInReverseThenOthersInOrder) {
    const std::int32_t rows[] = {10, 11, 12, 13, 14};
    const bool aa[] = {false, true, false, true, false};
    // Rows 11 and 13 are flagged and come out back to front as 13, 11; the rest follow in their
    // given order. The order matters because an earlier pair wins a tie.
    EXPECT_EQ(OrderShotAmmunition(rows, aa), (std::vector<std::int32_t>{13, 11, 10, 12, 14}));
}

TEST(ShotKeepTest, ThresholdAndPrimaryTarget) {
    EXPECT_FALSE(KeepsShotPair(0.7f, 0.75f, false, false));
    // For a primary target 0.7 passes although the threshold is 0.75. The last flag, set in the
    // next line, takes that allowance away.
    EXPECT_TRUE(KeepsShotPair(0.7f, 0.75f, true, false));
    EXPECT_FALSE(KeepsShotPair(0.7f, 0.75f, true, true));
    // The lower limit of a primary target is exclusive: exactly 0.01 is dropped. The ordinary
    // threshold is inclusive, as 0.75 against 0.75 shows below.
    EXPECT_FALSE(KeepsShotPair(0.01f, 0.75f, true, false));
    EXPECT_TRUE(KeepsShotPair(0.75f, 0.75f, false, true));
}

TEST(ShotWeighTest, AntiArmourRoundsCostTheOthersAThird) {
    const ShotWeighing plain;
    // The score is taken as a share of the top score 7, scaled by 0.83 and raised by 0.17, so a
    // full score weighs 1.
    EXPECT_FLOAT_EQ(WeighShotPair(7.0f, plain, false, false, false), 1.0f);
    // An anti-armour round is in reach and this round is not one: the score's part shrinks to two
    // thirds, 0.83 * 0.6667 + 0.17 = 0.7234. The round in the next line is itself anti-armour and
    // loses nothing.
    EXPECT_NEAR(WeighShotPair(7.0f, plain, false, true, false), 0.83f * 0.6667f + 0.17f, 1e-5f);
    EXPECT_FLOAT_EQ(WeighShotPair(7.0f, plain, false, true, true), 1.0f);
    EXPECT_NEAR(WeighShotPair(3.5f, plain, false, false, false), 0.83f * 0.5f + 0.17f, 1e-5f);
    ShotWeighing heavy;
    heavy.heavyWeapon = true;
    // A score of 0 leaves just the added share, which shows how the weapon and the flags change
    // it.
    EXPECT_NEAR(WeighShotPair(0.0f, heavy, true, false, false), 0.6f, 1e-6f);
    EXPECT_NEAR(WeighShotPair(0.0f, plain, true, false, false), 0.4f, 1e-6f);
    ShotWeighing arc;
    arc.coverArc = true;
    arc.orderedFire = true;
    // With the cover arc and ordered fire both set, the added share is 0.27 * 0.8 = 0.216.
    EXPECT_NEAR(WeighShotPair(0.0f, arc, false, false, false), 0.27f * 0.8f, 1e-6f);
}

TEST(ShotChoiceTest, SightDecidesAmongTheWeighedPairs) {
    // Not sorted by value: the best pair stands in the middle, so the choice has to look for it.
    const std::vector<WeighedShotPair> pairs{{Spot(1), 5, 0.6f}, {Spot(2), 6, 0.9f}, {Spot(3), 7, 0.7f}};
    ShotChoice choice;
    // The best out of sight, the second in sight: fire at the second.
    auto notTwo = [](const TargetRef& t) { return t.locationIndex != 2; };
    // The pair of 0.9 is out of sight, so 0.7 is next and wins over 0.6, which stands earlier in
    // the list.
    EXPECT_EQ(ChooseVisiblePair(pairs, notTwo, choice), kShotInLine);
    EXPECT_EQ(choice.target.locationIndex, 3);
    EXPECT_EQ(choice.ammunition, 7);
    // None in sight: the best is remembered.
    int tested = 0;
    // The comma operator counts the call and then returns false, so the count of 3 below shows
    // that all pairs were tried before giving up.
    auto none = [&](const TargetRef&) { return ++tested, false; };
    // The result says that no shot is in line, yet the choice is filled with the best pair, so a
    // caller has to look at the result before firing.
    EXPECT_EQ(ChooseVisiblePair(pairs, none, choice), kShotOutOfLine);
    EXPECT_EQ(choice.target.locationIndex, 2);
    EXPECT_FLOAT_EQ(choice.score, 0.9f);
    EXPECT_EQ(tested, 3);
    // No pairs: the choice is untouched.
    choice.ammunition = 42;
    // The 42 set above is a marker; it would be overwritten if an empty list touched the choice.
    EXPECT_EQ(ChooseVisiblePair({}, none, choice), kShotNone);
    EXPECT_EQ(choice.ammunition, 42);
}

TEST(ShotChoiceTest, EqualValuesKeepTheEarlierPair) {
    // The first and the third pair share a target and differ in ammunition, so both fields are
    // needed to tell which of the equal pairs won.
    const std::vector<WeighedShotPair> pairs{{Spot(1), 5, 0.8f}, {Spot(2), 6, 0.8f}, {Spot(1), 4, 0.8f}};
    ShotChoice choice;
    // Without a sight test the best pair counts as in line.
    EXPECT_EQ(ChooseVisiblePair(pairs, nullptr, choice), kShotInLine);
    EXPECT_EQ(choice.target.locationIndex, 1);
    EXPECT_EQ(choice.ammunition, 5);
}

// Two targets: a strong pair and one out of range; a weak one.
std::vector<ShotTargetOption> Candidates() {
    ShotTargetOption strong;
    strong.target = Spot(1);
    strong.preference = 1.0f;
    strong.threat = {0, 0, 0, 1};
    // The two rounds are alike except for the row and the in-range flag, so row 11 can lose solely
    // through its range.
    strong.ammunition = {{10, false, true, 8.0f, 1.0f}, {11, false, false, 8.0f, 1.0f}};
    ShotTargetOption weak;
    weak.target = Spot(2);
    weak.preference = 0.0f;
    weak.threat = {1, 0, 0, 0};
    weak.ammunition = {{10, false, true, 0.0f, 0.0f}};
    return {strong, weak};
}

TEST(ShotChoiceTest, ScoresKeepsAndChooses) {
    // ChooseShot draws a random factor per pair in range; a fixed start makes the outcome
    // repeatable.
    ResetRandom();
    const auto targets = Candidates();
    ShotChoice choice;
    EXPECT_EQ(ChooseShot(ShotWeighing{}, targets, nullptr, choice), kShotInLine);
    EXPECT_EQ(choice.target.locationIndex, 1);
    EXPECT_EQ(choice.ammunition, 10);
    // A lower bound rather than an exact value, because the drawn factor moves the score.
    EXPECT_GT(choice.score, 0.9f);
    // The weak target alone scores 0 and is dropped, also as the primary
    // target (a primary needs more than 0.01).
    std::vector<ShotTargetOption> weakOnly{targets[1]};
    // A marker again: a result of kShotNone must leave the choice as it was.
    choice.ammunition = -1;
    EXPECT_EQ(ChooseShot(ShotWeighing{}, weakOnly, nullptr, choice), kShotNone);
    EXPECT_EQ(choice.ammunition, -1);
    weakOnly[0].primary = true;
    EXPECT_EQ(ChooseShot(ShotWeighing{}, weakOnly, nullptr, choice), kShotNone);
}

TEST(ShotChoiceTest, ArmouredTargetInReachOfAntiArmourRounds) {
    ShotTargetOption tank;
    tank.target = Spot(4);
    tank.preference = 1.0f;
    tank.threat = {0, 0, 0, 1};
    tank.armoured = true;
    // Row 20 is the anti-armour round, in range but without effect; row 21 is an ordinary round
    // with full effect.
    tank.ammunition = {{20, true, true, 0.0f, 0.0f}, {21, false, true, 8.0f, 1.0f}};
    // The anti-armour round scores nothing here, but its reach still costs
    // the other round a third.
    ResetRandom();
    ShotChoice choice;
    ASSERT_EQ(ChooseShot(ShotWeighing{}, std::span(&tank, 1), nullptr, choice), kShotInLine);
    EXPECT_EQ(choice.ammunition, 21);
    // The bound is 0.7234, the weight of a full score after the loss of a third. The small
    // addition allows for rounding.
    EXPECT_LT(choice.score, 0.83f * 0.6667f + 0.17f + 1e-5f);
    tank.armoured = false;  // a soft vehicle: no loss
    // The same random start as before, so the higher score comes from the armoured flag and not
    // from another draw.
    ResetRandom();
    ASSERT_EQ(ChooseShot(ShotWeighing{}, std::span(&tank, 1), nullptr, choice), kShotInLine);
    EXPECT_GT(choice.score, 0.9f);
}

TEST(ShotChoiceTest, SameSeedSameChoiceAndOneDrawPerPairInRange) {
    const auto targets = Candidates();
    SeedRandom(1234);
    ShotChoice first;
    const std::int32_t r1 = ChooseShot(ShotWeighing{}, targets, nullptr, first);
    // The generator's state after the choice stands for the number of draws made, and is compared
    // twice below.
    const std::uint32_t after = RandomState();
    SeedRandom(1234);
    ShotChoice second;
    EXPECT_EQ(ChooseShot(ShotWeighing{}, targets, nullptr, second), r1);
    EXPECT_EQ(RandomState(), after);
    EXPECT_EQ(second.target.locationIndex, first.target.locationIndex);
    EXPECT_EQ(second.ammunition, first.ammunition);
    // Compared exactly: the same seed has to give the same float, not just a close one.
    EXPECT_EQ(second.score, first.score);
    // Two pairs are in range: two factors drawn.
    SeedRandom(1234);
    // Replays the draws by hand. Row 10 against each of the two targets is in range and draws,
    // even though the weak pair is dropped later; row 11 is out of range and takes none. An added
    // or missing draw would shift later random results.
    RandomFactor(0.1f);
    RandomFactor(0.1f);
    EXPECT_EQ(RandomState(), after);
}

}  // namespace

namespace {

TEST(ShotPreferenceTest, TurnCurveAndAngle) {
    // The first flag decides before the second. With neither set the number picks the curve: 1, 2,
    // 3 and 4 give 1, 0, 2 and 3, and the last flag turns the 1 into curve 0.
    EXPECT_EQ(TurnCurveFor(true, true, 1, false), 4);
    EXPECT_EQ(TurnCurveFor(false, true, 1, false), 5);
    EXPECT_EQ(TurnCurveFor(false, false, 1, true), 0);
    EXPECT_EQ(TurnCurveFor(false, false, 1, false), 1);
    EXPECT_EQ(TurnCurveFor(false, false, 2, false), 0);
    EXPECT_EQ(TurnCurveFor(false, false, 3, false), 2);
    EXPECT_EQ(TurnCurveFor(false, false, 4, false), 3);
    // Shooter position, target position, then the heading in radians; the result is in degrees. A
    // target along +y is a quarter turn away from heading 0.
    EXPECT_NEAR(TurnDegrees(0, 0, 0, 10, 0.0f), 90.0f, 1e-3f);
    EXPECT_NEAR(TurnDegrees(0, 0, 10, 0, 3.14159265f), 180.0f, 1e-3f);
    // The target lies just below the x axis and the heading just above it. The short way across 0
    // is 0.1997 radians or 11.44 degrees, not the long way round of about 348.6.
    EXPECT_NEAR(TurnDegrees(0, 0, 10, -1, 0.1f), (0.1f + std::atan(0.1f)) * 57.29578f, 1e-3f);  // across 0
    // A target on the shooter's own spot has no direction; it is treated as lying at angle 0,
    // which leaves the heading itself, 28.65 degrees.
    EXPECT_NEAR(TurnDegrees(5, 5, 5, 5, 0.5f), 0.5f * 57.29578f, 1e-3f);
}

TEST(ShotPreferenceTest, FactorsAndCaps) {
    PreferenceFacts f;
    f.armoured = true;
    EXPECT_FLOAT_EQ(TargetPreference(f), 1.0f);
    f.isPrimary = true;
    f.hasPrimary = true;
    EXPECT_FLOAT_EQ(TargetPreference(f), 1.0f);
    // Under ordered fire the same primary target falls from 1 to 0.
    f.orderedFire = true;
    EXPECT_FLOAT_EQ(TargetPreference(f), 0.0f);
    f = PreferenceFacts{};
    // The facts are reset before each group, as a flag left over would change the product. The
    // target is armoured here so that the factors can be seen without a soft target's cap.
    f.armoured = true;
    f.hasPrimary = true;
    f.moraleSpread = 2.0f;
    f.aimsElsewhere = true;
    EXPECT_NEAR(TargetPreference(f), 0.5f * 0.85f, 1e-6f);
    // A gun turned 180 degrees away: below 0; on the computer side lifted.
    f = PreferenceFacts{};
    f.armoured = true;
    f.turnCurve = 5;
    f.turnDegrees = 180.0f;
    EXPECT_LT(TargetPreference(f), 0.0f);
    f.computerSide = true;
    // The computer side maps the factor f to 0.4 * f + 0.6: about -0.0238 becomes 0.5905, so a
    // target behind the gun is no longer ruled out.
    EXPECT_NEAR(TargetPreference(f), 0.4f * TurnFactor(5, 180.0f) + 0.6f, 1e-6f);
    // Knocked out and aiming at us; capped at 1.
    f = PreferenceFacts{};
    f.armoured = true;
    f.targetsShooter = true;
    // Aiming at the shooter raises the preference, but the cap hides it here. With status 2 the
    // product drops under the cap and shows as 0.92.
    EXPECT_FLOAT_EQ(TargetPreference(f), 1.0f);
    f.vehicleStatus = 2;
    EXPECT_NEAR(TargetPreference(f), 0.92f, 1e-6f);
    // A soft target and a weapon for open ground only.
    f = PreferenceFacts{};
    f.openGroundUse = 1;
    // The same 0.5 as OpenGroundCap(1, false, false). Against armour, two lines on, the cap is
    // lifted and the full 1 returns.
    EXPECT_FLOAT_EQ(TargetPreference(f), 0.5f);
    f.armoured = true;
    EXPECT_FLOAT_EQ(TargetPreference(f), 1.0f);
}

}  // namespace

namespace {

// An ammunition type with just the two fields these predicates are tested on; the warhead is a row
// of the warhead table.
AmmoType WithWarhead(std::int32_t warhead, std::int32_t roundClass = 0) {
    AmmoType a;
    a.warhead = warhead;
    a.roundClass = roundClass;
    return a;
}

TEST(ShotAmmunitionTest, AntiArmourSkippedAndUnsuitedRounds) {
    // Row 6: a shaped charge on the small penetrator; row 13 a larger
    // penetrator; row 0 a plain round; row 8 an air burst; row 27 smoke.
    EXPECT_TRUE(IsAntiArmourAmmo(WithWarhead(6)));
    EXPECT_TRUE(IsAntiArmourAmmo(WithWarhead(13)));
    EXPECT_FALSE(IsAntiArmourAmmo(WithWarhead(0)));
    EXPECT_FALSE(IsAntiArmourAmmo(WithWarhead(8)));
    EXPECT_FALSE(IsAntiArmourAmmo(WithWarhead(27)));
    EXPECT_TRUE(SkippedByDirectFire(WithWarhead(27)));
    EXPECT_FALSE(SkippedByDirectFire(WithWarhead(6)));
    EXPECT_FALSE(UnsuitedToSoldiers(WithWarhead(27)));
    EXPECT_TRUE(UnsuitedToSoldiers(WithWarhead(0)));  // penetrator kind 1 has its first flag
    // The first round class with an effect class of 1 or more is looked up in the table, so the
    // test does not depend on its position. The -1 remains if there is none, and the ASSERT then
    // stops the test.
    std::int32_t guided = -1;
    for (const RoundClass& rc : kRoundClasses) {
        if (rc.effectClass >= 1) {
            guided = rc.index;
            break;
        }
    }
    ASSERT_GE(guided, 0);
    // Warhead 27 was accepted above with round class 0, so here the round class alone makes the
    // round unsuited.
    EXPECT_TRUE(UnsuitedToSoldiers(WithWarhead(27, guided)));
}

}  // namespace
