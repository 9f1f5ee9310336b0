// The campaign: its side tally's stored bytes, the hand-over of the current
// battle's scenario, the fixed hooks, and what the save and player options
// screens do while a campaign exists (the saved flag, the restricted
// configurations, the hidden skill row).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/ui/Button.h"
#include "app/ui/DropDownList.h"
#include "app/ui/Label.h"
#include "app/ui/PopupItem.h"
#include "app/ui/TextField.h"
#include "frontend/Campaign.h"
#include "frontend/PlayerOptionsScreen.h"
#include "frontend/SaveGameScreen.h"
#include "platform/MemoryStream.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/FakeFrontEndHost.h"
#include "support/WidgetTestRig.h"
#include "unit/ForceNode.h"

namespace {

// Copies the whole buffer from its start whatever the read position, so a stream can be compared
// straight after writing, without a rewind.
std::vector<std::uint8_t> Bytes(MemoryStream& stream) {
    return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.Size());
}

TEST(CampaignSideTallyTest, WritesItsFieldsInOrderAndReadsThemBack) {
    // The values are picked to expose width, sign and byte order. The golden bytes hold three
    // 32-bit counts, three 16-bit counts and one 32-bit value, lowest byte first: 12 + 6 + 4 = 22
    // bytes. So -2 becomes FE FF FF FF, and 0x0708 becomes 8, 7.
    CampaignSideTally tally;
    tally.counts[0] = 1;
    tally.counts[1] = -2;
    tally.counts[2] = 0x01020304;
    tally.shortCounts[0] = 5;
    tally.shortCounts[1] = -1;
    tally.shortCounts[2] = 0x0708;
    tally.value = 0xA0B0C0D0u;
    MemoryStream stream;
    tally.Write(stream);
    const std::vector<std::uint8_t> golden = {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 5, 0, 0xFF, 0xFF,
                                              8, 7, 0xD0, 0xC0, 0xB0, 0xA0};
    EXPECT_EQ(Bytes(stream), golden);
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    stream.Seek(0, 0);
    CampaignSideTally read;
    ASSERT_TRUE(read.Read(stream));
    EXPECT_EQ(read, tally);

    // A record cut short changes nothing.
    MemoryStream cut;
    // One byte short, so the cut falls in the last field. A reader that stored fields as they
    // arrived would have filled the counts before failing, and the comparison with a default tally
    // would show it.
    cut.Write(golden.data(), CampaignSideTally::kBytes - 1);
    cut.Seek(0, 0);
    CampaignSideTally untouched;
    EXPECT_FALSE(untouched.Read(cut));
    EXPECT_EQ(untouched, CampaignSideTally());
}

TEST(CampaignTest, ANewCampaignIsEmptyAndItsHooksAreFixed) {
    Campaign campaign;
    EXPECT_TRUE(campaign.battles.empty());
    EXPECT_EQ(campaign.currentBattle, 0);
    EXPECT_FALSE(campaign.saved);
    EXPECT_EQ(campaign.tallies[0], CampaignSideTally());
    // These hooks answer the same for a fresh campaign whatever they are asked: the battle end is
    // declined, units of kinds 2 to 10 are kept even with a disabled record, and no state bytes
    // are written.
    EXPECT_FALSE(campaign.EndBattle());
    ForceNodeCampaignRecord record;
    record.enabled = false;
    for (std::int32_t kind = 2; kind <= 10; ++kind) EXPECT_TRUE(campaign.KeepsUnit(kind, record)) << kind;
    MemoryStream state;
    campaign.WriteState(state);
    EXPECT_EQ(state.Size(), 0u);
    CampaignBattle battle;
    EXPECT_EQ(battle.state, 5);
    EXPECT_EQ(battle.scenario, nullptr);
}

TEST(CampaignTest, TheCurrentBattlesScenarioIsHandedOnReadyToRead) {
    Campaign campaign;
    MemoryStream target;
    // Leaves three bytes and position 3, so a hand-over that cleared or rewound the target without
    // having anything to copy would be noticed.
    target.Write("old", 3);
    // Without a record nothing is copied.
    campaign.WriteBattleScenario(target);
    EXPECT_EQ(target.Size(), 3u);
    EXPECT_EQ(target.Position(), 3u);
    // A record without a stream neither.
    campaign.battles.emplace_back();
    campaign.WriteBattleScenario(target);
    EXPECT_EQ(target.Size(), 3u);

    // Record 0 still has no stream, so bytes can arrive in the target only if currentBattle picks
    // record 1.
    campaign.battles.emplace_back();
    campaign.currentBattle = 1;
    campaign.battles[1].scenario = std::make_unique<MemoryStream>();
    // The record written and left at its end, the target longer than it.
    campaign.battles[1].scenario->Write("btt12", 5);
    // Sixteen old bytes against five new ones: the size must drop to 5, or a reader would run on
    // into the rest of the old content. Position 0 lets the next reader start without seeking.
    MemoryStream longer;
    longer.Write("previous content", 16);
    campaign.WriteBattleScenario(longer);
    EXPECT_EQ(longer.Position(), 0u);
    ASSERT_EQ(longer.Size(), 5u);
    EXPECT_EQ(std::memcmp(longer.Data(), "btt12", 5), 0);
    // Again: the record's whole content once more.
    campaign.WriteBattleScenario(target);
    // The target still held "old" with its position at 3. Appending would have given 8 bytes, so a
    // size of 5 shows that the old content is replaced. It also shows that the first hand-over did
    // not use up the record.
    ASSERT_EQ(target.Size(), 5u);
    EXPECT_EQ(std::memcmp(target.Data(), "btt12", 5), 0);

    // A current index past the records copies nothing.
    campaign.currentBattle = 7;
    // Two records exist, so index 7 has to be caught by a range check before the vector is
    // indexed.
    MemoryStream none;
    campaign.WriteBattleScenario(none);
    EXPECT_EQ(none.Size(), 0u);
}

TEST(CampaignTest, OneCampaignAtATime) {
    Campaign& first = CreateCampaign();
    EXPECT_EQ(gCampaign, &first);
    // Marks the first campaign, so that the cleared flag below proves the second call starts
    // afresh instead of handing back the old state.
    first.saved = true;
    Campaign& second = CreateCampaign();
    EXPECT_FALSE(second.saved);
    DeleteCampaign();
    EXPECT_EQ(gCampaign, nullptr);
}

// Gives the screens their texts and a fresh campaign. gCampaign is a global, so it is created and
// deleted around each test to keep flags and battle numbers from reaching the next one.
class CampaignScreensTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        StringTableWriter writer;
        // Adds one keyed entry whose lines keep the order given. The writer collects them all, and
        // the text is loaded once at the end.
        auto entry = [&](const char* key, std::initializer_list<const char*> lines) {
            writer.BeginEntry(key);
            for (const char* line : lines) writer.AddLine(line);
        };
        entry("options screen", {"Options", "Players:", "Skill:"});
        entry("options screen player config menu", {"Real time", "Turns", "Hot seat", "E-mail", "Network"});
        entry("options screen skill menu", {"Recruit", "Regular", "Veteran", "Elite"});
        entry("save game screen", {"Name:", "Battle", "Turn", "Set-up", "Bad name", "Not written", "No name"});
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
        CreateCampaign();
    }
    // Undoes SetUp in reverse: the campaign goes first, while the base rig still stands.
    void TearDown() override {
        DeleteCampaign();
        WidgetTest::TearDown();
    }
    static bool ItemEnabled(DropDownList* list, int index) { return list->InPlaceItem(index)->Enabled(); }
    // Counts direct children only. The cast yields null for a child that is no Button, and the
    // null test comes before CommandId() is called.
    static int BackButtons(const Widget& screen) {
        int count = 0;
        for (Widget* child : screen.Children()) {
            const auto* button = dynamic_cast<const Button*>(child);
            count += button != nullptr && button->CommandId() == PlayerOptionsScreen::kBackCommand ? 1 : 0;
        }
        return count;
    }

    // Its counters run on through a test, so the expected numbers are totals over all the screens
    // opened so far.
    FakeFrontEndHost host;
};

TEST_F(CampaignScreensTest, ACampaignSaveSetsTheSavedFlagOnlyWhenWritten) {
    // Set beforehand so that clearing it is visible; on a new campaign the flag is already false.
    gCampaign->saved = true;
    auto* cancelled = new SaveGameScreen(&Root(), false, true);
    EXPECT_FALSE(gCampaign->saved) << "cleared as the dialog opens";
    cancelled->HandleCommand(SaveGameScreen::kCancelCommand);
    EXPECT_FALSE(gCampaign->saved);
    EXPECT_EQ(host.playerOptions, 1) << "the next battle's options follow";

    // Makes the host refuse the write. The dialog must then stay unanswered with its warning
    // shown, and the options count must stay at 1.
    host.savesSucceed = false;
    auto* failed = new SaveGameScreen(&Root(), false, true);
    failed->NameField()->SetText("campaign 001");
    failed->HandleCommand(SaveGameScreen::kSaveCommand);
    EXPECT_FALSE(gCampaign->saved);
    EXPECT_FALSE(failed->Answered()) << "kept for another try";
    EXPECT_TRUE(failed->WarningLine()->IsShown());
    EXPECT_EQ(host.playerOptions, 1) << "not before the battle is saved";
    failed->Close();

    host.savesSucceed = true;
    auto* saved = new SaveGameScreen(&Root(), false, true);
    saved->NameField()->SetText("campaign 001");
    saved->HandleCommand(SaveGameScreen::kSaveCommand);
    EXPECT_TRUE(gCampaign->saved);

    // A save without the campaign flag leaves the campaign alone.
    auto* plain = new SaveGameScreen(&Root(), false, false);
    plain->HandleCommand(SaveGameScreen::kCancelCommand);
    EXPECT_TRUE(gCampaign->saved);
    // One from the cancelled campaign dialog and one from the successful save. Neither the failed
    // save nor the plain dialog's cancel adds to it.
    EXPECT_EQ(host.playerOptions, 2);
}

TEST_F(CampaignScreensTest, TheSuggestedNameStartsFromTheCampaignsHeader) {
    // The trailing 2 is counted up and padded to three digits, giving 003. The host's scenario
    // carries a different title to show that the campaign's header wins.
    gCampaign->header.title = "Long road 2";
    ScenarioHeader other;
    other.title = "Elsewhere";
    host.scenario = &other;
    auto* screen = new SaveGameScreen(&Root(), false, true);
    EXPECT_EQ(screen->NameField()->Text(), "Long road 003");
}

TEST_F(CampaignScreensTest, ACampaignOffersOnlyTheConfigurationsAtThisMachine) {
    // The stored mode points at a row that is disabled here, so the selection has to fall back to
    // row 0.
    host.preferences.playMode = 4;
    auto* screen = new PlayerOptionsScreen(&Root(), false);
    DropDownList* players = screen->PlayerConfiguration();
    EXPECT_TRUE(ItemEnabled(players, 0));
    EXPECT_TRUE(ItemEnabled(players, 1));
    EXPECT_FALSE(ItemEnabled(players, 2)) << "unless the campaign offers it";
    EXPECT_FALSE(ItemEnabled(players, 3));
    EXPECT_FALSE(ItemEnabled(players, 4));
    EXPECT_EQ(players->SelectedIndex(), 0);
    EXPECT_TRUE(screen->Skill()->Visible()) << "the first battle";

    // With this header value row 2 is enabled, so the stored mode 2 stays selected instead of
    // falling back.
    gCampaign->header.summary4 = 0x0101;
    host.preferences.playMode = 2;
    auto* shared = new PlayerOptionsScreen(&Root(), false);
    EXPECT_TRUE(ItemEnabled(shared->PlayerConfiguration(), 2));
    EXPECT_EQ(shared->PlayerConfiguration()->SelectedIndex(), 2);
    // OK begins the campaign's battle instead of starting the chosen game.
    shared->HandleCommand(PlayerOptionsScreen::kOkCommand);
    EXPECT_EQ(host.gameStarts, 0);
    EXPECT_EQ(host.preferences.playMode, 2);
}

TEST_F(CampaignScreensTest, PastTheFirstBattleTheSkillIsHiddenAndBackNeedsASave) {
    // Index 1 is the second battle, which is enough to hide the skill row. The saved flag is still
    // false, so no back button is made.
    gCampaign->currentBattle = 1;
    auto* unsaved = new PlayerOptionsScreen(&Root(), false);
    EXPECT_FALSE(unsaved->Skill()->Visible());
    EXPECT_EQ(BackButtons(*unsaved), 0);
    gCampaign->saved = true;
    auto* saved = new PlayerOptionsScreen(&Root(), false);
    EXPECT_EQ(BackButtons(*saved), 1);
    saved->HandleCommand(PlayerOptionsScreen::kBackCommand);
    EXPECT_EQ(host.musicStops, 1);
    EXPECT_EQ(host.menus, 1);
}

}  // namespace
