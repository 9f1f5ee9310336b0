// The battle's keys: "misc keys" by their first character, the keypad's
// command pages, a command popup that lets only Backspace act, the
// speed-versus-quality bounds with their notice, unit cycling within the
// side and the orders gate of a paused game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/SkillLevel.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "hud/CommandPanel.h"
#include "hud/GameView.h"
#include "hud/SupportPanel.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/RecordingCommandPanel.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

// The first row of the phase table that takes orders, and one that does not.
std::int32_t PhaseWhere(bool orders) {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if ((BattlePhaseRow(i).ordersAllowed != 0) == orders && BattlePhaseRow(i).worldMode == 2) return i;
    }
    return 0;
}

struct BattleKeysTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;

    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        StringTableWriter writer;
        auto entry = [&writer](const char* key, std::initializer_list<std::string> lines) {
            writer.BeginEntry(key);
            for (const std::string& line : lines) writer.AddLine(line);
        };
        entry("misc keys", {"q previous unit", "e next unit", "- less detail", "= more detail", "t chat"});
        entry("toggle messages", {"", "", "", "", "", "", "", "Speed versus quality"});
        entry("speedvsquality message", {"level 0", "level 1", "level 2", "level 3", "level 4", "level 5", "level 6"});
        environment.Strings().LoadText(writer.Text().data(), writer.Text().size());
        battle = std::make_unique<Battle>(PhaseWhere(true));
        view = std::make_unique<GameView>(nullptr, 0, 0, 100, 100);
        battle->gameView = view.get();
        battle->commandPanel = &panel;
    }
    void TearDown() override {
        battle.reset();
        ClearIdRegistries();
        gBattle = nullptr;
    }
    // A team of the side in play, on its own.
    Team* NewTeam(std::int32_t side) {
        Team* team = new Team;
        team->identity.side = side;
        battle->lists.activeOrderTakers.Append(team);
        battle->lists.teams.Append(team);
        team->active = true;
        return team;
    }

    RecordingCommandPanel panel;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<GameView> view;
};

TEST_F(BattleKeysTest, ALowerCaseLetterMatchesItsMiscKeysLineAndTheSettingStaysWithinItsRange) {
    struct Case {
        std::int32_t start;
        std::int32_t key;
        std::int32_t after;
    };
    const Case cases[] = {{3, '-', 2}, {0, '-', 0}, {6, '=', 6}, {5, '=', 6}};
    for (const Case& c : cases) {
        host.preferences.qualityLevel = c.start;
        battle->HandleKey(c.key, false, false);
        EXPECT_EQ(host.preferences.qualityLevel, c.after) << c.start << " " << static_cast<char>(c.key);
        EXPECT_EQ(view->Notice(), "Speed versus quality: level " + std::to_string(c.after)) << "shown at the ends too";
    }
    // 'e' typed in lower case is the "next unit" line.
    Team* first = NewTeam(0);
    battle->HandleKey('e', false, false);
    EXPECT_EQ(host.selectedUnit, first);
}

TEST_F(BattleKeysTest, TheKeypadsSlashTurnsTheCommandPageAndTheMainKeyboardsDoesNot) {
    battle->HandleKey('/', true, false);
    battle->HandleKey('*', true, false);
    battle->HandleKey('/', false, false);
    battle->HandleKey(256 + 4, false, false);
    battle->HandleKey(256 + 7, false, false);
    EXPECT_EQ(panel.commands, (std::vector<int>{41, 46, 42, 45}));
}

TEST_F(BattleKeysTest, AnOpenSupportPanelKeepsTheCommandKeysSpaceAndCycling) {
    SupportPanel support(nullptr);
    battle->supportPanel = &support;
    Team* team = NewTeam(0);
    support.Open(false);
    battle->HandleKey('/', true, false);
    battle->HandleKey(256 + 4, false, false);
    battle->HandleKey(' ', false, false);
    battle->HandleKey('E', false, false);
    EXPECT_TRUE(panel.commands.empty());
    EXPECT_EQ(host.popupsOpened, 0);
    EXPECT_EQ(host.selectedUnit, nullptr);
    support.SetVisible(false);
    battle->HandleKey('/', true, false);
    battle->HandleKey('E', false, false);
    EXPECT_EQ(panel.commands, std::vector<int>{41}) << "closed, the keys act again";
    EXPECT_EQ(host.selectedUnit, team);
    battle->supportPanel = nullptr;
}

TEST_F(BattleKeysTest, TheChatKeyOpensTheChatLineAndEnterSendsIt) {
    battle->HandleKey('t', false, false);
    EXPECT_EQ(host.chatOpens, 1);
    EXPECT_EQ(host.chatSends, 0);
    battle->HandleKey(13, false, false);
    EXPECT_EQ(host.chatSends, 1);
    EXPECT_TRUE(panel.commands.empty());
}

TEST_F(BattleKeysTest, WithACommandPopupOpenOnlyBackspaceActs) {
    NewTeam(0);
    for (const std::int32_t mode : {7, 8}) {
        host.commandMode = mode;
        host.preferences.qualityLevel = 3;
        battle->HandleKey('E', false, false);
        battle->HandleKey('/', true, false);
        battle->HandleKey(9, false, false);
        EXPECT_EQ(host.selectedUnit, nullptr);
        EXPECT_TRUE(panel.commands.empty());
        EXPECT_EQ(battle->followedUnit, nullptr);
        battle->HandleKey('-', false, false);
        EXPECT_EQ(host.preferences.qualityLevel, 2) << "speed versus quality comes before the popup test";
        battle->HandleKey(8, false, false);
        EXPECT_EQ(host.commandMode, 0) << mode;
        EXPECT_TRUE(host.commands.empty()) << "ending the popup is all Backspace does";
    }
}

TEST_F(BattleKeysTest, CyclingWrapsWithinTheSelectedUnitsSide) {
    Team* a = NewTeam(0);
    Team* enemy = NewTeam(1);
    Team* b = NewTeam(0);
    Squad* squad = new Squad;
    battle->lists.activeOrderTakers.Append(squad);
    battle->lists.squads.Append(squad);
    squad->active = true;
    Team* inSquad = NewTeam(0);
    inSquad->squad = squad;  // the squad stands for it, created after it
    squad->teams.push_back(inSquad);
    EXPECT_EQ(battle->FindAdjacentUnit(false), a) << "nothing selected: the first of the local side";
    EXPECT_EQ(battle->FindAdjacentUnit(true), squad);
    host.selectedUnit = squad;
    EXPECT_EQ(battle->FindAdjacentUnit(false), a) << "after the last comes the first";
    host.selectedUnit = a;
    EXPECT_EQ(battle->FindAdjacentUnit(false), b);
    EXPECT_EQ(battle->FindAdjacentUnit(true), squad);
    host.selectedUnit = enemy;
    EXPECT_EQ(battle->FindAdjacentUnit(false), a) << "an enemy selected: back to the local side";
    host.localSide = 1;
    host.selectedUnit = enemy;
    EXPECT_EQ(battle->FindAdjacentUnit(false), enemy) << "no other unit of that side: its first, itself";
    host.localSide = 0;
    host.selectedUnit = a;
    host.further = {a, squad};
    EXPECT_EQ(battle->FindAdjacentUnit(false), squad) << "only the selected set takes part";
}

TEST_F(BattleKeysTest, APausedGameRefusesOrdersUnlessTheSkillRowAllowsThem) {
    SkillLevel strict = kSkillLevels[0];
    strict.flags[3] = 0;
    SkillLevel lenient = kSkillLevels[0];
    lenient.flags[3] = 1;
    struct Case {
        std::int32_t playMode;
        bool running;
        const SkillLevel* skill;
        bool allowed;
    };
    const Case cases[] = {
        {0, false, &strict, false}, {4, false, &strict, false}, {0, false, &lenient, true},
        {0, true, &strict, true},   {2, false, &strict, true},  {1, false, &strict, true},
    };
    for (const Case& c : cases) {
        host.playMode = c.playMode;
        host.skill = c.skill;
        environment.SetClockRunning(c.running);
        EXPECT_EQ(battle->OrdersAllowed(), c.allowed) << c.playMode << " " << c.running;
    }
    environment.SetClockRunning(true);
    battle->SetPhaseRow(PhaseWhere(false));
    EXPECT_FALSE(battle->OrdersAllowed()) << "the phase takes no orders";
}

TEST_F(BattleKeysTest, EscapePausesWhereTheRowAllowsItAndBringsBackAHiddenEndScreen) {
    struct Case {
        std::int32_t row;
        bool runsAfter;
    };
    // 6 and 13 let the player pause; set-up (2) and orders (11) do not.
    for (const Case& c : {Case{6, false}, Case{13, false}, Case{2, true}, Case{11, true}}) {
        battle->SetPhaseRow(c.row);
        environment.SetClockRunning(true);
        battle->HandleKey(27, false, false);
        EXPECT_EQ(environment.ClockRunning(), c.runsAfter) << c.row;
    }
    battle->SetPhaseRow(6);
    environment.SetClockRunning(false);
    battle->HandleKey(27, false, false);
    EXPECT_TRUE(environment.ClockRunning()) << "a second Esc plays on";
    // The menu's pause is Esc's, only while the clock runs.
    battle->PauseForMenu();
    EXPECT_FALSE(environment.ClockRunning());
    battle->PauseForMenu();
    EXPECT_FALSE(environment.ClockRunning());

    Widget endScreen(nullptr, 0, 0, 10, 10, false, true, false);
    battle->endScreen = &endScreen;
    endScreen.SetVisible(false);
    battle->HandleKey(27, false, false);
    EXPECT_TRUE(endScreen.IsShown());
    EXPECT_FALSE(environment.ClockRunning()) << "while the end screen exists Esc does nothing else";
    battle->HandleKey(27, false, false);
    EXPECT_TRUE(endScreen.IsShown());
    EXPECT_FALSE(environment.ClockRunning());
    battle->endScreen = nullptr;
}

TEST_F(BattleKeysTest, EscapeInAWorldWithoutBattleLeavesTheEditorsPreviewOrAsksToLeave) {
    std::int32_t row = -1;
    for (std::int32_t i = 0; i < kBattlePhaseCount && row < 0; ++i) {
        if (BattlePhaseRow(i).worldMode == 0) row = i;
    }
    ASSERT_GE(row, 0);
    battle->SetPhaseRow(row);
    // In the editor's preview: back to the editor with the main camera.
    host.editor = true;
    battle->camera = &battle->overviewCamera1;
    battle->HandleKey(27, false, false);
    EXPECT_EQ(host.editorReturns, 1);
    EXPECT_EQ(battle->camera, &battle->mainCamera1);
    EXPECT_TRUE(panel.commands.empty());
    // Without the editor the command panel asks about leaving.
    host.editor = false;
    battle->HandleKey(27, false, false);
    EXPECT_EQ(host.editorReturns, 1);
    EXPECT_EQ(panel.commands, std::vector<int>{39});
}

}  // namespace
