#pragma once
// The save screen: names the file a battle is saved to. Opened from the
// battle's menu, and as a compulsory save when an e-mail game needs its turn
// file written before it can go on (it cannot be left without saving then).
//
// So far the screen as it opens, with its two flags; the name field and the
// save itself join with the front-end screens.
#include "app/ui/Widget.h"

class SaveGameScreen : public Widget {
public:
    SaveGameScreen(Widget* parent, bool compulsory, bool campaign);

    bool Compulsory() const { return compulsory_; }
    bool Campaign() const { return campaign_; }

private:
    bool compulsory_;
    bool campaign_;
};
