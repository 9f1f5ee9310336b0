/*
 * Two drop-down lists are filled from the stored preferences, narrowed to what a campaign or a
 * saved battle permits, and written back on OK. The constructor does the reading and narrowing,
 * StoreChoices the writing. HandleCommand then picks one way onward: the network host screen, the
 * campaign's battle or the chosen game.
 */
#include "frontend/PlayerOptionsScreen.h"

#include "app/Preferences.h"
#include "app/ui/DropDownList.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/PopupItem.h"
#include "frontend/Campaign.h"
#include "frontend/FrontEndHost.h"
#include "frontend/LabelledDropDown.h"
#include "frontend/ScreenParts.h"

namespace {

constexpr const char* kScreenKey = "options screen";
constexpr int kPopupWidth = 250;
constexpr int kLabelX = 40;
constexpr int kListX = 210;
constexpr int kLabelWidth = 170;
// The configuration list's index is stored unchanged as the play mode, so this value has to agree
// with kNetworkPlayItem in the header.
constexpr int kNetworkPlayMode = 4;
constexpr int kSharedMachineItem = 2;
constexpr int kEmailItem = 3;

// A campaign past its first battle: the skill stays as it was chosen.
bool CampaignUnderWay() { return gCampaign != nullptr && gCampaign->currentBattle > 0; }

}  // namespace

PlayerOptionsScreen::PlayerOptionsScreen(Widget* parent, bool savedBattle)
    : Widget(parent, -1, -1, kWidth, kHeight, false, true, false) {
    SetImageByName("force choice screen background", 0, true);
    new Label(this, 0, Height() - 120, Width(), 80, ScreenLine(kScreenKey, 0), 0, InterfaceFont(13), nullptr, 0, true);
    playerConfiguration_ = AddLabelledDropDown(kPopupWidth, this, kLabelX, kListX, Height() - 170, kLabelWidth,
                                               kScreenKey, 1, "options screen player config menu", false);
    skill_ = AddLabelledDropDown(kPopupWidth, this, kLabelX, kListX, Height() - 215, kLabelWidth, kScreenKey, 2,
                                 "options screen skill menu", CampaignUnderWay());
    FrontEndHost* host = GetFrontEndHost();
    // The stored choices are selected before any item is disabled, so the campaign check below
    // judges the player's own choice. Without preferences the lists keep the selection they were
    // built with.
    if (const Preferences* preferences = host != nullptr ? host->StoredPreferences() : nullptr) {
        playerConfiguration_->Select(preferences->playMode, false);
        skill_->Select(preferences->skillLevel, false);
    }
    if (gCampaign != nullptr) {
        // A campaign is played at this machine against the computer, or by
        // two players here when the campaign offers it.
        if (!gCampaign->OffersSharedMachine()) playerConfiguration_->SetItemEnabled(kSharedMachineItem, false, false);
        playerConfiguration_->SetItemEnabled(kEmailItem, false, false);
        playerConfiguration_->SetItemEnabled(kNetworkPlayItem, false, false);
        const int chosen = playerConfiguration_->SelectedIndex();
        const PopupItemBase* item = chosen >= 0 && chosen < playerConfiguration_->ItemCount()
                                        ? playerConfiguration_->InPlaceItem(chosen)
                                        : nullptr;
        // A stored play mode of 3 selects the e-mail item, which has just been disabled, so the
        // selection falls back to item 0. An index outside the list ends there too, through the
        // null item.
        if (item == nullptr || !item->Enabled()) playerConfiguration_->Select(0, false);
    } else if (savedBattle) {
        playerConfiguration_->SetItemEnabled(kNetworkPlayItem, false, true);
    }

    // A campaign past its first battle and not yet saved matches neither branch, which leaves OK
    // as the sole button.
    if (!CampaignUnderWay()) {
        ConfirmationButton(this, 400, 30, kBackCommand, "medium green button", 3);
    } else if (gCampaign->saved) {
        ConfirmationButton(this, 400, 30, kBackCommand, "medium green button", 16);
    }
    ConfirmationButton(this, 500, 30, kOkCommand, "medium green button", 2);
}

void PlayerOptionsScreen::StoreChoices() {
    FrontEndHost* host = GetFrontEndHost();
    Preferences* preferences = host != nullptr ? host->StoredPreferences() : nullptr;
    if (preferences == nullptr) return;
    preferences->playMode = playerConfiguration_->SelectedIndex();
    preferences->skillLevel = skill_->SelectedIndex();
}

bool PlayerOptionsScreen::HandleCommand(int id) {
    FrontEndHost* host = GetFrontEndHost();
    if (id == kBackCommand) {
        if (CampaignUnderWay() && host != nullptr) host->StopMusic();
        Close();
        if (host != nullptr) host->LeaveToMainMenu();
        return true;
    }
    if (id == kOkCommand) {
        Close();
        // The lists are read after Close, here and in the play mode test below, so this object and
        // its lists must outlive that call.
        StoreChoices();
        if (host == nullptr) return true;
        // Tested ahead of the campaign; the two cannot meet, because the constructor moves a
        // campaign's selection off the network item.
        if (playerConfiguration_->SelectedIndex() == kNetworkPlayMode) {
            host->OpenHostScreen();
        } else if (gCampaign != nullptr) {
            gCampaign->BeginBattle();
        } else {
            host->StartGameNextFrame();
        }
        return true;
    }
    return Widget::HandleCommand(id);
}
