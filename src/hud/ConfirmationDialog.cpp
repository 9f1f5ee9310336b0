#include "hud/ConfirmationDialog.h"

#include <string>

#include "app/ui/ButtonLookSpec.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/TextBlock.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"

namespace {

constexpr const char* kKey = "confirmations";
constexpr int kYesLine = 0;
constexpr int kNoLine = 1;
constexpr int kSingleLine = 2;
constexpr int kButtonWidth = 120;
constexpr int kButtonY = 20;
constexpr int kTextMargin = 32;
constexpr int kFont = 10;

const std::string& Line(int line) {
    static const std::string kNone;
    return gEnvironment != nullptr ? gEnvironment->Strings().Lookup(kKey, line) : kNone;
}

ImageButton* AnswerButton(Widget* parent, int x, int command, int line) {
    ButtonLookSpec look;
    look.imageSet = "large orange button";
    look.hasRollover = 1;
    look.label = Line(line);
    look.normalFont = kFont;
    return new ImageButton(parent, x, kButtonY, command, look);
}

bool OwnOfferStands() {
    BattleHost* host = GetBattleHost();
    if (gBattle == nullptr) return false;
    const std::int32_t side = host != nullptr ? host->LocalSide() : 0;
    const std::int32_t request = gBattle->endRequests[side == 1 ? 1 : 0];
    return request == 1 || request == 3;
}

}  // namespace

int ConfirmationDialog::QuestionLine(int id, std::int32_t playMode, bool ownOfferStands) {
    switch (id) {
        case kLeaveBattle: return 4;
        case kCeaseFire:
            if (ownOfferStands) return 11;
            return playMode == 0 || playMode == 1 ? 9 : 10;
        case kWithdrawOffer: return 11;
        case kSurrender: return 8;
        case kReturnToEditor: return 5;
        case kEndAndEdit: return 6;
        case kPeerLeft: return 14;
        default: return -1;
    }
}

ConfirmationDialog::ConfirmationDialog(int id) : Widget(nullptr, -1, -1, kWidth, kHeight, true, false, false) {
    SetColourRgb(0.13f, 0.0f, 0.0f);
    SetFilled(true);
    SetAlpha(0.8f);
    BattleHost* host = GetBattleHost();
    const bool ownOffer = id == kCeaseFire && OwnOfferStands();
    confirmed_ = ownOffer ? kWithdrawOffer : id;
    const int question = QuestionLine(id, host != nullptr ? host->PlayMode() : 0, ownOffer);
    if (question >= 0) {
        // From 32 px above the bottom to the top.
        new TextBlock(this, kTextMargin, Height(), Width() - 2 * kTextMargin, Height() - kTextMargin, 0,
                      Line(question), InterfaceFont(kFont), nullptr);
    }
    if (confirmed_ == kPeerLeft) {
        // Enter presses it.
        AnswerButton(this, (kWidth - kButtonWidth) / 2, kPeerLeft, kSingleLine)->MakeDefault();
        return;
    }
    const int gap = (kWidth - 2 * kButtonWidth) / 3;
    AnswerButton(this, gap, confirmed_, kYesLine);
    AnswerButton(this, 2 * gap + kButtonWidth, kNo, kNoLine);
}

bool ConfirmationDialog::HandleCommand(int id) {
    Close();
    if (id == kPeerLeft) {
        BattleHost* host = GetBattleHost();
        if (host != nullptr) host->LeaveToMainMenu();
    }
    return true;
}
