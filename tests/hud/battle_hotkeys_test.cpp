// The command hotkeys: direct letters (never for command 13), the default
// keys by button position, keypad digits on the 3 x 3 grid of the shown
// group, case ignored, and nothing once the battle has ended.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/Battle.h"
#include "hud/CommandPanel.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/BattleTest.h"

namespace {

struct HotkeyTest : BattleTest {
    CommandPanel panel{nullptr, 0, 0, 10, 10};

    void SetUp() override {
        BattleTest::SetUp();
        StringTableWriter writer;
        // Direct letters for commands 1 to 26: "m" for 1, "x" for 13, "f"
        // for 16, "." for the others.
        writer.BeginEntry("command keys direct");
        for (int c = 1; c <= 26; ++c) writer.AddLine(c == 1 ? "m" : c == 13 ? "x" : c == 16 ? "F" : ".");
        // Default keys of the nine buttons: q w e / a s d / z c v.
        writer.BeginEntry("command keys default");
        for (const char* key : {"q", "w", "e", "a", "s", "d", "z", "c", "v"}) writer.AddLine(key);
        environment.Strings().LoadText(writer.Text().data(), writer.Text().size());
        battle->commandPanel = &panel;
    }
};

TEST_F(HotkeyTest, KeysBecomeTheCommandsOfTheShownGroup) {
    struct Case {
        std::int32_t group;
        std::int32_t key;
        bool keypad;
        std::int32_t command;
    };
    const Case cases[] = {
        {1, '7', true, 10}, {1, '5', true, 14}, {1, '6', true, 15}, {1, '1', true, 0},   // group 1: 10 to 15
        {0, '3', true, 9},  {0, '7', true, 1},  {0, '7', false, 0}, {0, 'q', false, 1},  // main-keyboard digit
        {0, 'V', false, 9}, {3, 'e', false, 26}, {3, 'a', false, 0}, {2, 'c', false, 23},
        {0, 'M', false, 1}, {2, 'f', false, 16}, {0, 'x', false, 0}, {0, 'x', true, 0},  // 13 takes no letter
        {0, 8, false, 28},  {0, 127, false, 13}, {0, 256 + 3, false, 0}, {0, 'k', false, 0},
    };
    for (const Case& c : cases) {
        panel.ShowPage(c.group);
        EXPECT_EQ(battle->HotkeyCommand(c.key, c.keypad), c.command)
            << "group " << c.group << " key " << c.key << (c.keypad ? " keypad" : "");
    }
}

TEST_F(HotkeyTest, NothingOnceTheBattleHasEnded) {
    battle->EndBattle(nullptr);
    for (const std::int32_t key : {std::int32_t{'m'}, std::int32_t{'7'}, 8, 127}) EXPECT_EQ(battle->HotkeyCommand(key, true), 0) << key;
}

}  // namespace
