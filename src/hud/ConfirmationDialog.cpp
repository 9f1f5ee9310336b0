/*
 * Asks a yes or no question about leaving or ending the battle and carries out the answer. The
 * constructor turns the id into a question line and puts the id to be confirmed on the yes button,
 * so the answer comes back through HandleCommand. Exits go to the host as requests. Cease-fire,
 * surrender and withdrawal either travel to the host player as messages or change the battle's
 * endRequests, which hold one entry per side.
 */
#include "hud/ConfirmationDialog.h"

#include <string>

#include "app/ui/ButtonLookSpec.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/TextBlock.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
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
// The end requests a joiner sends its host.
constexpr std::int32_t kMsgCeaseFire = 36;
constexpr std::int32_t kMsgWithdraw = 37;
constexpr std::int32_t kMsgSurrender = 38;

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
    // 1 and 3 are the immediate and the deferred form of a cease-fire, as HandleCommand passes
    // them to RequestEnd; a surrender, 2 or 4, does not count as an offer.
    return request == 1 || request == 3;
}

}  // namespace

// An unknown id gives -1, and the constructor then leaves out the text but still adds the buttons.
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
    // Asking for a cease-fire while one's own offer stands turns into withdrawing it, so the yes
    // button sends kWithdrawOffer instead of the original id.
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
    // The space left beside the two buttons is split into three equal gaps: left, middle and
    // right.
    const int gap = (kWidth - 2 * kButtonWidth) / 3;
    AnswerButton(this, gap, confirmed_, kYesLine);
    AnswerButton(this, 2 * gap + kButtonWidth, kNo, kNoLine);
}

bool ConfirmationDialog::HandleCommand(int id) {
    // The dialog closes whatever the answer; No then falls through to the default and changes
    // nothing.
    Close();
    BattleHost* host = GetBattleHost();
    if (host == nullptr) return true;
    switch (id) {
        case kLeaveBattle: host->RequestBattleExit(BattleExit::kLeave); break;
        case kCeaseFire: RequestEnd(*host, kMsgCeaseFire, 1, 3); break;
        case kSurrender: RequestEnd(*host, kMsgSurrender, 2, 4); break;
        case kWithdrawOffer:
            if (host->ForwardsOrdersToHost()) {
                // A joiner leaves its own endRequests untouched here and only sends the message.
                host->SendPeerMessage(kMsgWithdraw);
            } else if (gBattle != nullptr) {
                gBattle->endRequests[LocalIndex(*host)] = 0;
            }
            break;
        case kReturnToEditor:
            if (host->EditorExists()) host->RequestBattleExit(BattleExit::kReturnToEditor);
            break;
        case kEndAndEdit: host->RequestBattleExit(BattleExit::kEndAndEdit); break;
        case kPeerLeft: host->RequestBattleExit(BattleExit::kMainMenu); break;
        default: break;
    }
    return true;
}

// Any side other than 1 uses entry 0, the same mapping OwnOfferStands applies, so both look at the
// same entry.
std::int32_t ConfirmationDialog::LocalIndex(BattleHost& host) { return host.LocalSide() == 1 ? 1 : 0; }

void ConfirmationDialog::RequestEnd(BattleHost& host, std::int32_t message, std::int32_t request,
                                    std::int32_t deferredRequest) {
    // A joiner asks its host, which sets the request of the joiner's side.
    if (host.ForwardsOrdersToHost()) {
        host.SendPeerMessage(message);
        return;
    }
    if (gBattle == nullptr) return;
    const std::int32_t local = LocalIndex(host);
    // The turn file's end-of-turn rows hold the request until the next
    // replay has been seen to its end.
    gBattle->endRequests[local] = BattlePhaseRow(gBattle->Phase()).defersEndRequests != 0 ? deferredRequest : request;
    // Against the computer a cease-fire is accepted at once.
    const std::int32_t playMode = host.PlayMode();
    // The opposing entry gets the immediate 1 even when the local request was stored as deferred,
    // so the pair may read 3 and 1 until the deferral ends.
    if (message == kMsgCeaseFire && (playMode == 0 || playMode == 1)) gBattle->endRequests[1 - local] = 1;
    // Must come after both entries are written, so that the check sees the computer's acceptance
    // together with the request.
    gBattle->CheckEndRequests();
}
