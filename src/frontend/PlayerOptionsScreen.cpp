#include "frontend/PlayerOptionsScreen.h"

#include "app/Preferences.h"
#include "app/ui/DropDownList.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "frontend/FrontEndHost.h"
#include "frontend/LabelledDropDown.h"
#include "frontend/ScreenParts.h"

namespace {

constexpr const char* kScreenKey = "options screen";
constexpr int kPopupWidth = 250;
constexpr int kLabelX = 40;
constexpr int kListX = 210;
constexpr int kLabelWidth = 170;
constexpr int kNetworkPlayMode = 4;

}  // namespace

PlayerOptionsScreen::PlayerOptionsScreen(Widget* parent, bool savedBattle)
    : Widget(parent, -1, -1, kWidth, kHeight, false, true, false) {
    SetImageByName("force choice screen background", 0, true);
    new Label(this, 0, Height() - 120, Width(), 80, ScreenLine(kScreenKey, 0), 0, InterfaceFont(13), nullptr, 0, true);
    playerConfiguration_ = AddLabelledDropDown(kPopupWidth, this, kLabelX, kListX, Height() - 170, kLabelWidth,
                                               kScreenKey, 1, "options screen player config menu", false);
    skill_ = AddLabelledDropDown(kPopupWidth, this, kLabelX, kListX, Height() - 215, kLabelWidth, kScreenKey, 2,
                                 "options screen skill menu", false);
    FrontEndHost* host = GetFrontEndHost();
    if (const Preferences* preferences = host != nullptr ? host->StoredPreferences() : nullptr) {
        playerConfiguration_->Select(preferences->playMode, false);
        skill_->Select(preferences->skillLevel, false);
    }
    if (savedBattle) playerConfiguration_->SetItemEnabled(kNetworkPlayItem, false, true);

    ConfirmationButton(this, 400, 30, kBackCommand, "medium green button", 3);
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
        Close();
        if (host != nullptr) host->LeaveToMainMenu();
        return true;
    }
    if (id == kOkCommand) {
        Close();
        StoreChoices();
        if (host == nullptr) return true;
        if (playerConfiguration_->SelectedIndex() == kNetworkPlayMode) {
            host->OpenHostScreen();
        } else {
            host->StartGameNextFrame();
        }
        return true;
    }
    return Widget::HandleCommand(id);
}
