// The command hotkeys: a typed key becomes the number of a unit command of
// the command panel through the two key maps of the string tables ("command
// keys direct", one letter per command; "command keys default", one key per
// button of the shown command group) and the numeric keypad, whose 3 x 3
// layout is the button grid of a group.
#include <string>

#include "battle/Battle.h"
#include "hud/CommandPanel.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"

namespace {

constexpr std::int32_t kBackspace = 8;
constexpr std::int32_t kDelete = 127;
constexpr std::int32_t kBackspaceCommand = 28;
constexpr std::int32_t kCancelFireCommand = 13;
constexpr std::int32_t kSpecialKeys = 256;
// The button position (0 top left, rows of three) of the digits '1' to '9'
// as a numeric keypad lays them out ('7' top left); its own inverse.
constexpr std::int32_t kKeypadLayout[9] = {6, 7, 8, 3, 4, 5, 0, 1, 2};

std::int32_t LowerCase(std::int32_t key) { return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key; }

// The first character of a string-table line, in lower case (0 for none).
std::int32_t FirstKey(const char* table, int line) {
    if (gEnvironment == nullptr) return 0;
    const std::string& text = gEnvironment->Strings().Lookup(table, line);
    return text.empty() ? 0 : LowerCase(static_cast<unsigned char>(text[0]));
}

}  // namespace

std::int32_t Battle::HotkeyCommand(std::int32_t key, bool keypad) {
    if (endScreen != nullptr || Ended()) return 0;
    if (key == kBackspace) return kBackspaceCommand;
    if (key == kDelete) return kCancelFireCommand;
    if (key < kSpecialKeys) key = LowerCase(key);
    for (std::int32_t command = 1; command <= CommandPanel::kCommandCount; ++command) {
        if (!CommandPanel::HasDirectKey(command)) continue;
        const std::int32_t direct = FirstKey("command keys direct", command - 1);
        if (direct != 0 && direct == key && direct != ' ' && direct != '\t') return command;
    }
    if (!keypad) {
        // The default keys of the nine buttons.
        bool found = false;
        for (int line = 0; line < 9; ++line) {
            const std::int32_t button = FirstKey("command keys default", line);
            if (button != 0 && button == key) {
                key = '1' + kKeypadLayout[line];
                found = true;
                break;
            }
        }
        if (!found) return 0;
    }
    if (key < '1' || key > '9' || commandPanel == nullptr) return 0;
    const std::int32_t group = commandPanel->CurrentGroup();
    if (group < 0 || group >= CommandPanel::kGroupCount) return 0;
    const std::int32_t command = CommandPanel::kCommandGroupBounds[group] + 1 + kKeypadLayout[key - '1'];
    return command <= CommandPanel::kCommandGroupBounds[group + 1] ? command : 0;
}
