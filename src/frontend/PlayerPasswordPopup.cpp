/*
 * A black popup takes a typed password and hands it to the front-end host, either to set it or to
 * have it checked. The mode fixed in the constructor decides which command OK sends and whether
 * the give-up button and the failure line exist. A failed check shows that line and notes the time
 * in failureTime_; Tick works out the fade from that time and finally hides the line.
 */
#include "frontend/PlayerPasswordPopup.h"

#include <string>

#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/TextField.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "frontend/FrontEndHost.h"
#include "frontend/ScreenParts.h"
#include "hud/CommandPanel.h"
#include "platform/Environment.h"
#include "unit/Nationalities.h"

namespace {

constexpr std::int32_t kTurnFilePlayMode = 3;
constexpr int kLeaveBattleCommand = 34;
constexpr const char* kButtonSet = "large orange button";

// The nation the local side fights as: the battle's for its side, else the
// side's first.
std::int32_t LocalNation() {
    BattleHost* host = GetBattleHost();
    const std::int32_t side = host != nullptr ? host->LocalSide() : 0;
    // Without a battle the side number itself serves as the nation, so side 1 gives nation 1. The
    // range test below keeps the result usable as an index into kNations.
    const std::int32_t nation = gBattle != nullptr ? gBattle->NationOfSide(side) : side;
    return nation >= 0 && nation < kNationalityCount ? nation : 0;
}

}  // namespace

// Any mode other than kSetting is taken as kProving, so mode_ holds one of two values.
PlayerPasswordPopup::PlayerPasswordPopup(Widget* parent, int mode)
    : Widget(parent, 0, 0, -1, -1, false, true, false), mode_(mode == kSetting ? kSetting : kProving) {
    SetColourRgb(0.0f, 0.0f, 0.0f);
    SetFilled(true);
    SetTickPeriod(-1);
    // The panel is centred: in a popup of 1024 by 768 it starts at x (1024 - 600) / 2 = 212 and y
    // (768 - 210) / 2 = 279.
    auto* panel = new Widget(this, (Width() - kPanelWidth) / 2, (Height() - kPanelHeight) / 2, kPanelWidth,
                             kPanelHeight, false, true, false);
    panel->SetColourRgb(0.0f, 0.0f, 0.0f);
    panel->SetFilled(true);
    const int w = kPanelWidth - 10;
    const int h = kPanelHeight;

    const std::int32_t nation = LocalNation();
    auto* insignia = new Widget(panel, 10, h - 74, 128, 128, false, true, false);
    // The lookup takes two steps: the nation's row gives a nationality, and that nationality's
    // word completes the image name.
    insignia->SetImageByName(std::string("insignia ") + kNationalityNames[kNations[nation].nationality].word, 0, true);
    static const float kWhite[3] = {1.0f, 1.0f, 1.0f};
    new Label(panel, 0, h - 142, 148, 12, ScreenLine("name", kNations[nation].nameText), 0, InterfaceFont(1), kWhite, 0, true);
    new Label(panel, 160, h - 58, w - 160, 40, ScreenLine("password", mode_ == kSetting ? 0 : 1), -1,
              InterfaceFont(13), nullptr, 0, true);
    static const float kBlack[3] = {0.0f, 0.0f, 0.0f};
    field_ = new TextField(panel, 160, h - 102, w - 160, 20, "", kMaxPasswordLength, InterfaceFont(12), kBlack,
                           nullptr);
    ImageButton* ok =
        ConfirmationButton(panel, w - 130, 15, mode_ == kSetting ? kSetCommand : kCheckCommand, kButtonSet, 2);
    if (gEnvironment != nullptr) gEnvironment->PushDefaultButton(ok);
    // In the setting form failure_ and cover_ stay null, which is why Check and Tick test failure_
    // before using either.
    if (mode_ == kProving) {
        ConfirmationButton(panel, w - 300, 15, kGiveUpCommand, kButtonSet, 3);
        failure_ = new Label(panel, 160, h - 122, w - 160, 16, ScreenLine("password", 2), -1, InterfaceFont(9),
                             nullptr, 0, true);
        failure_->SetVisible(false);
        // The cover has the failure line's rectangle and the panel's black, so raising its alpha
        // makes the text seem to fade.
        cover_ = new Widget(panel, 160, h - 122, w - 160, 16, false, true, false);
        cover_->SetColourRgb(0.0f, 0.0f, 0.0f);
        cover_->SetFilled(true);
        cover_->SetVisible(false);
    }
}

bool PlayerPasswordPopup::HandleCommand(int id) {
    FrontEndHost* host = GetFrontEndHost();
    switch (id) {
    case kSetCommand: {
        // A local copy, because the field is emptied and the popup closed before the host receives
        // the text.
        const std::string typed = field_->Text();
        field_->SetText("");
        // Closed first: in e-mail play a new screen replaces every window.
        Close();
        if (host != nullptr) host->SetSidePassword(typed);
        return true;
    }
    case kCheckCommand:
        Check();
        return true;
    case kGiveUpCommand:
        if (host != nullptr && host->PlayMode() == kTurnFilePlayMode) {
            host->LeaveToMainMenu();
        } else if (gBattle != nullptr && gBattle->commandPanel != nullptr) {
            gBattle->commandPanel->HandleCommand(kLeaveBattleCommand);
        }
        return true;
    default:
        return Widget::HandleCommand(id);
    }
}

void PlayerPasswordPopup::Check() {
    FrontEndHost* host = GetFrontEndHost();
    const std::string typed = field_->Text();
    // Emptied before the result is known, so neither outcome leaves the text in the field. A
    // missing host counts as a failed check.
    field_->SetText("");
    if (host != nullptr && host->CheckSidePassword(typed)) {
        Close();
        if (gBattle != nullptr && BattlePhaseRow(gBattle->Phase()).clockRunsOnEntry != 0) {
            gBattle->SetClockRunning(true);
        }
        return;
    }
    if (failure_ == nullptr) return;
    failure_->SetVisible(true);
    cover_->SetVisible(true);
    // A further wrong try during the fade makes the line fully visible again and restarts its
    // time.
    cover_->SetAlpha(0.0f);
    failureTime_ = gEnvironment != nullptr ? gEnvironment->RealTime() : 0;
}

void PlayerPasswordPopup::Tick() {
    if (failure_ == nullptr || !failure_->IsShown() || gEnvironment == nullptr) return;
    // Unsigned subtraction stays right when the millisecond count wraps: from 0xFFFFFF00 to
    // 0x00000100 gives 512.
    const std::uint32_t elapsed = gEnvironment->RealTime() - failureTime_;
    if (elapsed > kFailureGoneMs) {
        failure_->SetVisible(false);
        cover_->SetVisible(false);
    } else if (elapsed > kFailureShownMs) {
        // Alpha runs from 0 to 1 between 1500 and 4000 ms: at 2750 ms it is 1250 / 2500 = 0.5.
        // Past 4000 ms both widgets are hidden and Tick returns early.
        cover_->SetAlpha(static_cast<float>(elapsed - kFailureShownMs) /
                         static_cast<float>(kFailureGoneMs - kFailureShownMs));
    }
}
