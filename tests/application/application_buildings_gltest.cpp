// A building picked in the editor's preview changes its look by the
// modifier keys held; elsewhere, or in a command mode, the click leaves it.
#include <gtest/gtest.h>

#include <memory>

#include "application/Application.h"
#include "battle/Battle.h"
#include "map/Building.h"
#include "map/EditorStructure.h"
#include "platform/Environment.h"
#include "support/ApplicationTestRig.h"
#include "support/GlTestContext.h"
#include "support/TestStructures.h"

namespace {

class ApplicationBuildings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.Make()) << gl.Error();
        app = &rig.Start();
        // Two storeys with three windows on every side.
        building = Building::FromPlacement(0, PlacedStructure(1, 10, 12, 2, 18, 4));
        ASSERT_NE(building, nullptr);
        // The pick hit the south wall of the upper storey.
        app->lastPick.hitPoint = Vector3{43.5f, 47.4f, 3.7f};
    }
    void TearDown() override {
        building.reset();
        delete gBattle;
        gBattle = nullptr;
    }
    void Click(bool shift, bool ctrl, bool alt) {
        gEnvironment->SetModifierKeys(shift, ctrl, alt);
        building->OnClick();
        gEnvironment->SetModifierKeys(false, false, false);
    }

    GlTestContext gl;
    ApplicationTestRig rig;
    Application* app = nullptr;
    std::unique_ptr<Building> building;
};

TEST_F(ApplicationBuildings, ThePreviewEditsTheLookByTheModifierKeys) {
    new Battle(0);  // the editor's preview
    ASSERT_EQ(gBattle->PhaseStage(), 2);
    Click(false, false, false);
    EXPECT_EQ(building->variant, 4);
    Click(false, false, true);
    EXPECT_EQ(building->variant, 5) << "alt: the variant";
    Click(true, false, false);
    EXPECT_EQ(building->facadeStyle, 1) << "shift: the style, of which the data has one";
    Click(true, true, false);
    EXPECT_EQ(building->storeys[1].sides[0].balcony, 1) << "ctrl and shift: the balcony at the hit point";
    EXPECT_EQ(building->storeys[0].sides[0].balcony, 0);
    const std::int32_t before = building->storeys[0].sides[0].layout;
    Click(false, true, true);
    EXPECT_EQ(building->storeys[0].sides[0].layout, building->storeys[1].sides[0].layout)
        << "ctrl with alt: every storey of the side";
    EXPECT_EQ(before, 18);
}

TEST_F(ApplicationBuildings, OutsideThePreviewOrInACommandModeNothingChanges) {
    new Battle(0);
    app->commandMode = 3;
    Click(false, false, true);
    EXPECT_EQ(building->variant, 4);
    app->commandMode = 0;
    delete gBattle;
    new Battle(1);  // a battle phase
    ASSERT_NE(gBattle->PhaseStage(), 2);
    Click(false, false, true);
    EXPECT_EQ(building->variant, 4);
}

}  // namespace
