#pragma once
// The side password popup: asks the local player for the password of the
// side, either to set it (a new e-mail game, a turn file of the opening
// exchange) or to prove it (an e-mail turn of a side that has one). Its
// command 333 sets the password, 334 checks it.
//
// So far the popup as it opens, with its mode; the text field and the two
// commands join with the front-end screens.
#include "app/ui/Widget.h"

class PlayerPasswordPopup : public Widget {
public:
    static constexpr int kProving = 0;
    static constexpr int kSetting = 1;
    static constexpr int kSetCommand = 333;
    static constexpr int kCheckCommand = 334;

    // A window over the parent (the root): mode kSetting or kProving.
    PlayerPasswordPopup(Widget* parent, int mode);

    int Mode() const { return mode_; }

private:
    int mode_;
};
