// The battle's support mode: opening it disables the view and the panels
// and brings the roster of the chosen kind of asset, picking an asset swaps
// the roster for the tab, closing undoes it all and ends the command mode;
// nothing happens after the battle's end or when support mode is not open.
#include <gtest/gtest.h>

#include <memory>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "support/PlainSupportAsset.h"
#include "hud/CommandPanel.h"
#include "hud/GameView.h"
#include "hud/SoldierView.h"
#include "hud/SupportPanel.h"
#include "hud/SupportRoster.h"
#include "hud/SupportTab.h"
#include "hud/UnitPanel.h"
#include "support/FakeBattleHost.h"
#include "support/WidgetTestRig.h"

namespace {

// Drives a real battle's support panel through opening, picking and closing, with one artillery
// battery and one aircraft to tell the two rosters apart. The battle builds its interface inside a
// screen widget owned by the fixture, so the screen has to exist before BuildInterface and outlive
// the battle. Results are read from the battle's widget pointers and from the command mode kept by
// the fake host.
struct BattleSupportModeTest : WidgetTest {
    FakeBattleHost host;

    void SetUp() override {
        WidgetTest::SetUp();
        ClearIdRegistries();
        screen = std::make_unique<Widget>(&Root(), 0, 0, 1280, 1024, false, true, false);
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->BuildInterface(screen.get());
        battery = new PlainSupportAsset;
        plane = new PlainSupportAsset;
        battle->AddArtilleryBattery(battery);
        battle->AddAircraft(plane);
        // A value other than 0, so that a close which resets the mode can be told from one that
        // does nothing.
        host.commandMode = 5;
    }
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        Frame();
        screen.reset();
        ClearIdRegistries();
        WidgetTest::TearDown();
    }
    // The view and the three panels the support panel replaces.
    std::vector<Widget*> Replaced() const {
        // Reads the pointers from the battle at each call, so BuildInterface must have run before.
        return {battle->gameView, battle->unitPanel, battle->soldierView, battle->commandPanel};
    }

    std::unique_ptr<Widget> screen;
    std::unique_ptr<Battle> battle;
    SupportAsset* battery = nullptr;
    SupportAsset* plane = nullptr;
};

TEST_F(BattleSupportModeTest, OpeningPickingAndClosingSwitchThePanelsAndTheRosterAndTab) {
    // Both passes use the same battle, so the second also shows that the panel can be opened again
    // after a close, for the other kind of asset.
    for (const bool air : {false, true}) {
        SCOPED_TRACE(air);
        // The close at the end of the first pass left the mode at 0.
        host.commandMode = 5;
        battle->OpenSupportPanel(air);
        EXPECT_TRUE(battle->IsSupportPanelOpen());
        EXPECT_EQ(battle->supportPanel->ServesAir(), air);
        for (Widget* widget : Replaced()) EXPECT_FALSE(widget->Enabled());
        ASSERT_NE(battle->supportRoster, nullptr);
        // The roster must hold exactly the one asset of the chosen kind: the battery for false,
        // the plane for true.
        EXPECT_EQ(battle->supportRoster->Assets(), std::vector<SupportAsset*>{air ? plane : battery});
        EXPECT_EQ(battle->supportRoster->X(), 128 + 105);
        EXPECT_EQ(battle->supportRoster->Y(), 155);
        ASSERT_NE(battle->supportTab, nullptr);
        // The tab is created on opening but stays hidden until ShowSupportTab, which removes the
        // roster and reveals it.
        EXPECT_FALSE(battle->supportTab->Visible());
        EXPECT_EQ(battle->supportTab->X(), 128 + 321);

        battle->ShowSupportTab();
        EXPECT_EQ(battle->supportRoster, nullptr);
        EXPECT_TRUE(battle->supportTab->Visible());

        // The return value tells the caller whether there was an open panel to close; the next
        // test covers the false case.
        EXPECT_TRUE(battle->CloseSupportPanelIfOpen());
        EXPECT_FALSE(battle->IsSupportPanelOpen());
        for (Widget* widget : Replaced()) EXPECT_TRUE(widget->Enabled());
        EXPECT_EQ(battle->supportTab, nullptr);
        EXPECT_EQ(host.commandMode, 0);
        Frame();
    }
}

TEST_F(BattleSupportModeTest, ClosingWhenNotOpenChangesNothingNotEvenTheCommandMode) {
    // Neither form of closing may reach the step that sets the mode to 0, so the 5 from SetUp has
    // to survive both calls.
    battle->CloseSupportPanel();
    EXPECT_EQ(host.commandMode, 5);
    EXPECT_FALSE(battle->CloseSupportPanelIfOpen());
    EXPECT_EQ(host.commandMode, 5);
    for (Widget* widget : Replaced()) EXPECT_TRUE(widget->Enabled());
}

TEST_F(BattleSupportModeTest, OpeningAfterTheBattleEndedDoesNothing) {
    // The battle must end before the call to open; the panel would open normally otherwise.
    battle->EndBattle(nullptr);
    battle->OpenSupportPanel(false);
    EXPECT_FALSE(battle->IsSupportPanelOpen());
    EXPECT_EQ(battle->supportRoster, nullptr);
    EXPECT_EQ(battle->supportTab, nullptr);
    for (Widget* widget : Replaced()) EXPECT_TRUE(widget->Enabled());
}

}  // namespace
