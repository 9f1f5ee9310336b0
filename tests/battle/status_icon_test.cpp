// Status icons: the fade by age for both kinds at the edges that matter, and
// the placement over the marked object at the ground plus the icon's own
// height.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/StatusIcon.h"
#include "model/WorldObject.h"

namespace {

// Checks the opacity curve as a pure function of age and time scale, then an icon that works out
// its age from its creation time. The rise from 1600 to 3800 ms is the same for both kinds, while
// the hold and the fade out stretch with the scale. At scale 5 the expected ages fit a division
// cut to whole milliseconds: 34004 / 5 gives 6800, the last moment of the hold, and 34005 / 5
// gives 6801.
TEST(StatusIconTest, TheFadeFollowsTheAgeScaledByTheKind) {
    struct Case {
        std::int32_t kind;
        std::uint32_t age;
        float opacity;
        bool finished;
    };
    const Case cases[] = {
        {0, 0, 0.0f, false},       {0, 1600, 0.0f, false},    {0, 2700, 0.5f, false},
        {0, 3800, 1.0f, false},    {0, 6800, 1.0f, false},    {0, 7900, 0.5f, false},
        {0, 9000, 0.0f, false},    {0, 9001, 0.0f, true},     {1, 3800, 1.0f, false},
        {1, 34004, 1.0f, false},   {1, 39504, 0.5f, false},   {1, 45004, 0.0f, false},
        {1, 45005, 0.0f, true},    {1, 2700, 0.5f, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so the function has to write the flag in
        // both cases.
        bool finished = !c.finished;
        const float opacity = StatusIconOpacity(c.age, kStatusIconKinds[c.kind].timeScale, finished);
        EXPECT_NEAR(opacity, c.opacity, 1e-4f) << c.kind << " at " << c.age;
        EXPECT_EQ(finished, c.finished) << c.kind << " at " << c.age;
    }
    bool finished = false;
    EXPECT_LT(StatusIconOpacity(34005, 5.0f, finished), 1.0f) << "the rout icon's hold ends at 34,004 ms";
    EXPECT_LT(StatusIconOpacity(6801, 1.0f, finished), 1.0f);
}

struct Marked : WorldObject {};

TEST(StatusIconTest, AnIconStandsOverItsObjectAtItsOwnHeightAndFinishesWhenItsTimeIsUp) {
    Marked soldier;
    soldier.position = Vector3(12.0f, 34.0f, 7.0f);
    StatusIcon icon;
    icon.kind = 1;  // the rout icon, whose kind raises it 0.8 m
    icon.height = 1.5f;
    icon.over = &soldier;
    icon.createdTime = 1000;
    // The age is 4800 - 1000 = 3800 ms, where the rise has just ended. The soldier's own z of 7
    // does not enter the height.
    icon.FadeAndPlace(1000 + 3800, nullptr);
    EXPECT_EQ(icon.position.x, 12.0f);
    EXPECT_EQ(icon.position.y, 34.0f);
    EXPECT_EQ(icon.position.z, 1.5f) << "the ground (0 here) plus the icon's height, not the kind's offset";
    EXPECT_EQ(icon.opacity, 1.0f);
    EXPECT_FALSE(icon.finished);
    soldier.position = Vector3(20.0f, 30.0f, 0.0f);
    // One millisecond past 45004, the last age still shown. The call that finishes the icon still
    // moves it to the soldier's new place.
    icon.FadeAndPlace(1000 + 45005, nullptr);
    EXPECT_EQ(icon.position.x, 20.0f);
    EXPECT_TRUE(icon.finished);
}

}  // namespace
