#pragma once
// The question the command panel asks before something that cannot be taken
// back: a top-level window of 360 x 170 centred on the screen with the
// question of "confirmations" and its answers. It keeps no state: the
// confirmed id travels as the command of its yes button, and each answer
// closes it first.
//
// The opponent having left (339) is told with a single button that ends the
// battle and returns to the main menu. (The other questions' answers join
// with the confirmations of leaving, ending and the editor's return.)
#include <cstdint>

#include "app/ui/Widget.h"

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
    // Closes the dialog, then carries out the answer: 339 deletes the
    // battle and shows the main menu; 297 (no) only closes it.
    bool HandleCommand(int id) override;

    // The line of "confirmations" that asks for the id (its cease-fire
    // question by play mode; 11 with an own offer standing); -1 for none.
    static int QuestionLine(int id, std::int32_t playMode, bool ownOfferStands);
    // The id the dialog confirms.
    int ConfirmedId() const { return confirmed_; }

private:
    int confirmed_ = 0;
};
