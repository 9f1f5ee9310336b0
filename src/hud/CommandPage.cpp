/*
 * Builds the pages of command buttons and finds, shows, enables and presses those buttons by
 * command number. Each constructor walks its group's range of commands, takes label, icon and
 * hotkey from PartsOf, and creates radio, toggle or plain buttons as children of the page. The
 * shared operations in CommandPage reach a button only through the virtual ButtonOf, so each kind
 * of page can store its buttons in its own way.
 */
#include "hud/CommandPage.h"

#include <string>

#include "app/ui/ButtonLookSpec.h"
#include "app/ui/ImageButtons.h"
#include "hud/CommandButtons.h"
#include "hud/CommandPanel.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"

namespace {

constexpr int kLabelFont = 2;
constexpr int kSelectedFont = 3;

const std::string& Line(const char* key, int line) {
    static const std::string none;
    return gEnvironment != nullptr ? gEnvironment->Strings().Lookup(key, line) : none;
}

}  // namespace

// direct tells whether hotkey is the command's own letter or the key of its place on the page.
struct CommandPage::ButtonParts {
    ButtonLookSpec look;
    char hotkey = 0;
    bool direct = false;
};

CommandPage::CommandPage(Widget* parent, std::int32_t group)
    : Widget(parent, 0, 0, kWidth, kHeight, false, true, false), group_(group) {}

CommandPage::ButtonParts CommandPage::PartsOf(std::int32_t, int k, std::int32_t command) {
    ButtonParts parts;
    // Icons are shared between commands: command 3 has icon 5 and so the image set "command 5", as
    // has command 21.
    parts.look.imageSet = "command " + std::to_string(kCommandIcons[command]);
    parts.look.hasRollover = 1;
    parts.look.hasDim = 1;
    parts.look.label = Line("panelcommands", command - 1);
    parts.look.normalFont = kLabelFont;
    parts.look.pressedFont = kSelectedFont;
    // The command's own letter, unless its line is empty or starts blank;
    // else the key of the button's place.
    const std::string& direct = Line("command keys direct", command - 1);
    if (!direct.empty() && direct[0] != ' ' && direct[0] != '\t') {
        parts.hotkey = direct[0];
        parts.direct = true;
    } else {
        const std::string& place = Line("command keys default", k);
        // Depends on the place alone, so the k-th buttons of two groups can have the same key.
        parts.hotkey = place.empty() ? 0 : place[0];
    }
    return parts;
}

void CommandPage::SetCommandState(std::int32_t state, std::int32_t command) {
    Button* button = ButtonOf(command);
    if (button == nullptr) return;
    button->SetVisible(state != 0);
    // A hidden button keeps its enabled flag; state 0 changes only its visibility.
    if (state != 0) button->SetEnabled(state == 2);
}

void CommandPage::PressCommand(std::int32_t command, bool requireInput) {
    // The flag is inverted on the way: Press is given true when input need not be accepted.
    if (Button* button = ButtonOf(command)) button->Press(!requireInput);
}

// ---- radio pages ----

RadioCommandPage::RadioCommandPage(Widget* parent, std::int32_t group) : CommandPage(parent, group) {
    // A group runs from one past its lower bound up to and including the next bound; bounds of 0
    // and 9 would give commands 1 to 9.
    const std::int32_t first = CommandPanel::kCommandGroupBounds[group] + 1;
    for (std::int32_t c = first; c <= CommandPanel::kCommandGroupBounds[group + 1]; ++c) {
        const int k = c - first;
        const ButtonParts parts = PartsOf(group, k, c);
        // The page keeps no pointer itself; ButtonOf finds the button again through radio_.
        new LabelRadioButton(parts.hotkey, &radio_, false, this, ButtonX(k), ButtonY(k), c, parts.direct, parts.look);
    }
}

void RadioCommandPage::ShowWithCommand(std::int32_t command) {
    SetVisible(true);
    radio_.SelectByCommand(command, false);
}

void RadioCommandPage::ClearHighlight() { radio_.SelectIndex(-1, false); }

Button* RadioCommandPage::ButtonOf(std::int32_t command) const { return radio_.FindByCommand(command); }

// ---- button pages ----

ButtonCommandPage::ButtonCommandPage(Widget* parent, std::int32_t group) : CommandPage(parent, group) {
    const std::int32_t first = CommandPanel::kCommandGroupBounds[group] + 1;
    int toggles = 0;
    for (std::int32_t c = first; c <= CommandPanel::kCommandGroupBounds[group + 1]; ++c) {
        const int k = c - first;
        const ButtonParts parts = PartsOf(group, k, c);
        // toggles_ has three slots, just enough for commands 16, 18 and 21, the toggles in
        // kCommandButtons. A further toggle in the same group would become a plain button.
        if (kCommandButtons[c].toggle != 0 && toggles < 3) {
            toggles_[toggles++] =
                new LabelToggleButton(parts.hotkey, this, ButtonX(k), ButtonY(k), c, parts.direct, parts.look);
        } else {
            buttons_.push_back(new LabelButton(parts.hotkey, this, ButtonX(k), ButtonY(k), c, parts.direct, parts.look));
        }
    }
}

// The toggles' looks follow the selected unit's hide, deploy and hatch
// flags once the units keep them; until then showing only shows the page.
void ButtonCommandPage::ShowWithCommand(std::int32_t) { SetVisible(true); }

// Nothing to clear, as these pages mark no command as pending.
void ButtonCommandPage::ClearHighlight() {}

Button* ButtonCommandPage::ButtonOf(std::int32_t command) const {
    for (Button* toggle : toggles_) {
        // Slots stay null when the group has fewer than three toggles; buttons_ needs no such
        // test.
        if (toggle != nullptr && toggle->CommandId() == command) return toggle;
    }
    for (Button* button : buttons_) {
        if (button->CommandId() == command) return button;
    }
    return nullptr;
}
