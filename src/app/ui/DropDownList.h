#pragma once
// An option list in the popup frame with an arrow at its right end (white
// while enabled, grey while disabled). The in-place item ends where the
// arrow begins.
#include <memory>

#include "app/ui/OptionList.h"
#include "app/ui/PopupFrame.h"

class Image;

class DropDownList : public OptionList {
public:
    static constexpr int kInset = 3;
    // Width kept free for the arrow at the right.
    static constexpr int kArrowRoom = 22;
    static constexpr int kArrowY = 8;

    DropDownList(PopupList* popup, Widget* parent, int x, int y, int width);
    ~DropDownList() override;

    // The frame around the list and the arrow at (width - 22, 8).
    void Draw() override;

    const Image& ArrowImage(bool enabled) const { return enabled ? *arrowWhite_ : *arrowGray_; }

private:
    PopupFrame frame_;
    std::unique_ptr<Image> arrowWhite_;  // "popup arrow white"
    std::unique_ptr<Image> arrowGray_;   // "popup arrow gray"
};
