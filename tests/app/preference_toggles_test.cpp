// The system keys that step preferences, and the message lines they name.
#include <gtest/gtest.h>

#include "app/PreferenceToggles.h"
#include "app/Preferences.h"

namespace {

TEST(PreferenceToggles, EveryKeyStepsItsOwnFieldOnly) {
    struct Case {
        char key;
        int messageLine;
        bool Preferences::*flag;
    };
    const Case flags[] = {
        {'J', 5, &Preferences::toggleJ},        {'K', 12, &Preferences::showOptionalOverlays},
        {'L', 6, &Preferences::showFlavorObjects}, {'P', 9, &Preferences::toggleP},
        {'S', 2, &Preferences::soundOn},        {'T', 8, &Preferences::showTrees},
        {'W', 3, &Preferences::toggleW},
    };
    for (const Case& c : flags) {
        const PreferenceToggle* toggle = FindPreferenceToggle(c.key);
        ASSERT_NE(toggle, nullptr) << c.key;
        EXPECT_EQ(toggle->messageLine, c.messageLine);
        Preferences prefs;
        const bool before = prefs.*c.flag;
        const std::int32_t state = StepPreferenceToggle(prefs, *toggle);
        EXPECT_EQ(prefs.*c.flag, !before) << c.key;
        EXPECT_EQ(ToggleStateLine(*toggle, state), before ? 0 : 1);
        EXPECT_EQ(prefs.blastShake, 2);
        EXPECT_EQ(prefs.iconLevel, 2);
    }
    EXPECT_EQ(FindPreferenceToggle('Q'), nullptr);
    EXPECT_EQ(FindPreferenceToggle('c'), nullptr);
}

TEST(PreferenceToggles, ThreeStateFieldsCycleAndNameTheirLines) {
    Preferences prefs;
    const PreferenceToggle* shake = FindPreferenceToggle('C');
    const PreferenceToggle* icons = FindPreferenceToggle('I');
    ASSERT_NE(shake, nullptr);
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(shake->messageLine, 10);
    EXPECT_EQ(icons->messageLine, 4);
    EXPECT_EQ(StepPreferenceToggle(prefs, *shake), 0);
    EXPECT_EQ(ToggleStateLine(*shake, 0), 0);
    EXPECT_EQ(StepPreferenceToggle(prefs, *shake), 1);
    EXPECT_EQ(ToggleStateLine(*shake, 1), 11);
    EXPECT_EQ(StepPreferenceToggle(prefs, *shake), 2);
    EXPECT_EQ(ToggleStateLine(*shake, 2), 1);
    EXPECT_EQ(ToggleStateLine(*icons, 1), 13);
    prefs.iconLevel = 7;  // out of range: starts again at 0
    EXPECT_EQ(StepPreferenceToggle(prefs, *icons), 0);
}

}  // namespace
