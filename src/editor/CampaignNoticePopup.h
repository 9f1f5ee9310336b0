#pragma once
// The notice the units panel's campaign option opens: two texts of
// "campaign" over a blue panel centred on the screen, a button that closes
// it (525) and one that begins a campaign and closes it (526).
#include "app/ui/Widget.h"

class CampaignNoticePopup : public Widget {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 270;
    static constexpr int kCloseCommand = 525;
    static constexpr int kBeginCommand = 526;

    CampaignNoticePopup();

    // 525 and 526; other ids are not handled.
    bool HandleCommand(int id) override;
};
