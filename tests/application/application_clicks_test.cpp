// What clicks on the 3D view's objects select: units, vehicles, minefields
// and IEDs with no command pending, the selection's swaps and shift toggles,
// and waypoint clicks by command mode.
#include <gtest/gtest.h>

#include "application/Application.h"
#include "battle/IdRegistry.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "platform/Environment.h"
#include "support/ApplicationTestRig.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

class ApplicationClicksTest : public ::testing::Test {
protected:
    void SetUp() override { app = &rig.Start(); }
    void TearDown() override { ClearIdRegistries(); }

    ApplicationTestRig rig;
    Application* app = nullptr;
    Team team;
    Team other;
    Vehicle vehicle;
    Minefield minefield;
    Ied ied{true};
};

TEST_F(ApplicationClicksTest, WithNoCommandPendingAClickSelectsWhatWasClicked) {
    app->selectedWaypoint = 2;
    app->ClickUnit(&team);
    EXPECT_EQ(app->selection.selected, &team);
    EXPECT_EQ(app->SelectedUnit(), &team);
    EXPECT_EQ(app->selectedWaypoint, -1);

    app->selectedWaypoint = 4;
    app->ClickUnit(&team);
    EXPECT_EQ(app->selectedWaypoint, 4) << "the selected unit again changes nothing";

    app->ClickVehicle(nullptr, &vehicle);
    EXPECT_EQ(app->selection.selected, &vehicle);
    EXPECT_EQ(app->selection.previous, &team);
    EXPECT_EQ(app->SelectedUnit(), nullptr);

    app->ClickMinefield(&minefield);
    EXPECT_EQ(app->selection.selected, &minefield);
    app->ClickIed(&ied);
    EXPECT_EQ(app->selection.selected, &ied);
    app->ClickVehicle(&other, &vehicle);
    EXPECT_EQ(app->selection.selected, &other) << "a vehicle clicked with its unit selects the unit";
}

TEST_F(ApplicationClicksTest, APendingCommandKeepsTheSelection) {
    app->ClickUnit(&team);
    app->commandMode = 1;
    app->ClickMinefield(&minefield);
    app->ClickIed(&ied);
    app->ClickVehicle(nullptr, &vehicle);
    app->ClickUnit(&other);
    EXPECT_EQ(app->selection.selected, &team);
}

TEST_F(ApplicationClicksTest, AWaypointClickSelectsItOrCancelsATargetingCommand) {
    struct Case {
        std::int32_t mode;
        std::int32_t waypointAfter;
        std::int32_t modeAfter;
    };
    const Case cases[] = {{0, 3, 0}, {1, -1, 1}, {2, -1, 0}, {4, -1, 0}, {5, -1, 5}};
    for (const Case& c : cases) {
        app->selectedWaypoint = -1;
        app->commandMode = c.mode;
        app->ClickWaypoint(3);
        EXPECT_EQ(app->selectedWaypoint, c.waypointAfter) << c.mode;
        EXPECT_EQ(app->commandMode, c.modeAfter) << c.mode;
    }
}

TEST_F(ApplicationClicksTest, FurtherElementsSwapWithTheMainOneAndShiftTogglesOwnOnes) {
    app->localSide = 0;
    other.identity.side = 0;
    app->ClickUnit(&team);
    rig.environment->SetModifierKeys(true, false, false);
    app->SelectElement(&other);
    EXPECT_EQ(app->selection.selected, &team) << "shift keeps the main element";
    ASSERT_EQ(app->selection.further.size(), 1u);
    EXPECT_EQ(app->selection.further[0], &other);
    vehicle.identity.side = 1;
    app->SelectElement(&vehicle);
    EXPECT_EQ(app->selection.selected, &vehicle) << "the other side's element is selected, not toggled";
    EXPECT_TRUE(app->selection.further.empty());
    rig.environment->SetModifierKeys(false, false, false);
    app->SelectElement(&team);
    rig.environment->SetModifierKeys(true, false, false);
    app->SelectElement(&other);
    app->SelectElement(&other);
    EXPECT_TRUE(app->selection.further.empty()) << "a second shift click takes it out again";

    app->SelectElement(&other);
    rig.environment->SetModifierKeys(false, false, false);
    app->SelectElement(&other);
    EXPECT_EQ(app->selection.selected, &other);
    ASSERT_EQ(app->selection.further.size(), 1u);
    EXPECT_EQ(app->selection.further[0], &team) << "the two swap places";
}

}  // namespace
