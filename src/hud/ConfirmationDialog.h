#pragma once
// The question the command panel asks before something that cannot be taken
// back: a top-level window of 360 x 170 centred on the screen with the
// question of "confirmations" and its answers. It keeps no state: the
// confirmed id travels as the command of its yes button, and each answer
// closes it first.
//
// Yes to leaving (34), to ending the battle for the editor (39), to the
// opponent having left (339, a single button, pressed by Enter) and to the
// preview's return to the editor (38) asks the host to end the battle once
// the answer's event is over. A cease-fire offer (36), a surrender (37) and
// the withdrawal of an own offer (40) set the local side's end request, or
// on a joining machine go to the host as messages 36, 38 and 37.
#include <cstdint>

#include "app/ui/Widget.h"

class BattleHost;

class ConfirmationDialog : public Widget {
public:
    static constexpr int kLeaveBattle = 34;
    static constexpr int kCeaseFire = 36;
    static constexpr int kSurrender = 37;
    static constexpr int kReturnToEditor = 38;
    static constexpr int kEndAndEdit = 39;
    static constexpr int kWithdrawOffer = 40;
    static constexpr int kNo = 297;
    static constexpr int kPeerLeft = 339;
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 170;

    // The dialog for the confirmed id. A cease-fire asked while the local
    // side's own offer stands becomes the withdrawal of that offer (40).
    explicit ConfirmationDialog(int id);
    // Closes the dialog, then carries out the answer; 297 (no) only closes
    // it. Always handled.
    bool HandleCommand(int id) override;

    // The line of "confirmations" that asks for the id (its cease-fire
    // question by play mode; 11 with an own offer standing); -1 for none.
    static int QuestionLine(int id, std::int32_t playMode, bool ownOfferStands);
    // The id the dialog confirms.
    int ConfirmedId() const { return confirmed_; }

private:
    static std::int32_t LocalIndex(BattleHost& host);
    // The local side's end request (deferred form in the rows that hold
    // requests), the other side's acceptance of a cease-fire against the
    // computer, and the end test; the message instead on a joiner.
    static void RequestEnd(BattleHost& host, std::int32_t message, std::int32_t request,
                           std::int32_t deferredRequest);

    int confirmed_ = 0;
};
