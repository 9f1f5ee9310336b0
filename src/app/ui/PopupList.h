#pragma once
// A column of popup items in a window of its own (a child of the root, over
// the screen). Items are added from the top down. A popup closes when one
// of its items fires, and, as its close mode says, on a press outside it:
// mode 1 left, mode 2 right, mode 3 either.
//
// A plain popup is deleted when it closes (at the end of the frame). A
// popup attached to an OptionList lives as the list's hidden child, opens
// over the list with the selected item over the list's in-place item, and
// returns under the list when it closes; item commands then go up from the
// list.
#include <vector>

#include "app/ui/Widget.h"

class OptionList;
class PopupItemBase;

class PopupList : public Widget {
public:
    static constexpr int kCloseOnLeft = 1;
    static constexpr int kCloseOnRight = 2;
    static constexpr int kCloseOnEither = 3;

    // A window at (x, y) plus the anchor's position (the anchor may be
    // null), as wide as the content plus the left and right margins and as
    // high as the bottom and top margins until items are added.
    PopupList(int closeMode, const Widget* anchor, int x, int y, int contentWidth, int itemHeight, int leftMargin,
              int rightMargin, int bottomMargin, int topMargin);
    // An owner that is going away forgets the popup.
    ~PopupList() override;

    // Closes on the press outside that the close mode names.
    void MouseEvent(int code, int x, int y, int capture) override;
    // The id goes up from the owner when there is one (else from here),
    // then the popup closes.
    void SendCommand(int id) override;
    // Told when the popup closes, with the flag given to Close.
    virtual void OnClosed(bool flag);

    // The list grows by one item height, the items there move up and the new
    // one is placed at (left margin, bottom margin) with the content width
    // and the item height. Answers its index.
    int AddItem(PopupItemBase* item);
    // The option list owns the popup from now on: the popup is hidden and
    // made its child, and every item learns its owner.
    void AttachOwner(OptionList* owner);
    // The owner is going away: the popup and its items forget it.
    void ForgetOwner();
    // Opens the popup over its owner so that the selected item lies over the
    // owner's in-place item; kept inside the screen.
    void ShowOver(int xInset, int yInset, int selectedIndex);
    // OnClosed, then: without owner closed (deleted at the end of the frame);
    // with one hidden and put back under it.
    void Close(bool flag);

    int CloseMode() const { return closeMode_; }
    int ContentWidth() const { return contentWidth_; }
    int ItemHeight() const { return itemHeight_; }
    int LeftMargin() const { return leftMargin_; }
    int BottomMargin() const { return bottomMargin_; }
    OptionList* Owner() const { return owner_; }
    int ItemCount() const { return static_cast<int>(items_.size()); }
    PopupItemBase* Item(int index) const { return items_[static_cast<std::size_t>(index)]; }
    const std::vector<PopupItemBase*>& Items() const { return items_; }

private:
    int closeMode_;
    int contentWidth_;
    int itemHeight_;
    int leftMargin_;
    int bottomMargin_;
    OptionList* owner_ = nullptr;
    std::vector<PopupItemBase*> items_;  // children of the popup
};
