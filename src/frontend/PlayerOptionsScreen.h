#pragma once
// The player options, between the choice of a scenario or saved game (and
// of a side) and the battle: how the game is played (the player
// configuration, which becomes the preferences' play mode: 0 and 1 against
// the computer in real time and in turns, 2 two players at this machine,
// 3 by e-mail, 4 over the network) and the skill level.
//
// A saved battle set-up cannot be offered over the network: network play is
// disabled then (a selection of it moves to the last item still enabled).
// In a campaign e-mail and network play are never offered, two players at
// this machine only when the campaign says so (a selection that is no
// longer offered becomes item 0); past the campaign's first battle the skill
// row is hidden, and the back button (captioned "confirmations" line 16,
// stopping the music) exists only once the battle was saved. OK in a
// campaign begins the campaign's battle instead of starting the game.
//
// Commands: 325 back to the main menu; 324 stores the choices, then opens
// the network host screen in network play and otherwise starts the chosen
// game in the next frame.
#include "app/ui/Widget.h"

class DropDownList;

class PlayerOptionsScreen : public Widget {
public:
    static constexpr int kOkCommand = 324;
    static constexpr int kBackCommand = 325;
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 405;
    static constexpr int kNetworkPlayItem = 4;

    // Centred in the parent; savedBattle when the chosen file is a saved
    // battle set-up ("btb").
    PlayerOptionsScreen(Widget* parent, bool savedBattle);

    bool HandleCommand(int id) override;
    // The configuration list's index becomes the preferences' play mode and
    // the skill list's their skill level.
    void StoreChoices();

    DropDownList* PlayerConfiguration() const { return playerConfiguration_; }
    DropDownList* Skill() const { return skill_; }

private:
    DropDownList* playerConfiguration_ = nullptr;
    DropDownList* skill_ = nullptr;
};
