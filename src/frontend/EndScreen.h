#pragma once
// The end-of-battle screen: laid over the battle once it is over, with the
// reason, the result level, the scored categories and the tallies, and two
// buttons (336 hides the screen, 337 continues as the phase row says).
//
// So far the full-screen filled widget the battle holds as its end screen;
// its contents and buttons join with the screen's own work.
#include "app/ui/Widget.h"

class Stream;

class EndScreen : public Widget {
public:
    // Over the parent, with the peer's end-of-battle data (message 12) or
    // null, when this machine scores the battle itself.
    EndScreen(Widget* parent, Stream* peerData);

    bool HadPeerData() const { return hadPeerData_; }

private:
    bool hadPeerData_;
};
