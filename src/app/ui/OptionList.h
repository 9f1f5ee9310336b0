#pragma once
// One item of a popup list shown in place, remembering the chosen index: a
// click on it opens the popup over it with the chosen item exactly over the
// in-place one, and choosing an item there selects it, sends its command id
// from the option list and hides the popup again.
//
// The option list owns its popup (a hidden child while closed) and one
// in-place copy of every popup item, of which only the selected one is
// visible.
#include <vector>

#include "app/ui/Widget.h"

class PopupItem;
class PopupItemBase;
class PopupList;

class OptionList : public Widget {
public:
    // As high as the y inset, the popup's item height and the top inset; a
    // width of 0 becomes the extra width, the x inset and the popup's
    // content width. The in-place items are as wide as the list minus the
    // extra width and the x inset, at (x inset, y inset). When item 0 is
    // disabled, the first enabled item after it is selected.
    OptionList(PopupList* popup, Widget* parent, int x, int y, int width, int xInset, int extraWidth, int yInset,
               int topInset);
    // An open popup forgets the list and is closed; a closed one goes with
    // the list's children.
    ~OptionList() override;

    // False for an index out of range or a disabled item; true at once for
    // the selected index. Otherwise the new item is shown in place and, with
    // send, its command id is sent from the list.
    bool Select(int index, bool send);
    // The in-place item and the popup item together; out-of-range indexes
    // are ignored. With reselect, a selected item that is now disabled gives
    // way to the last enabled item (without sending).
    void SetItemEnabled(int index, bool enabled, bool reselect);
    // SetItemEnabled of the first item with the command id.
    void SetItemEnabledByCommand(int commandId, bool enabled, bool reselect);
    // Opens the popup over the list.
    void OpenPopup();

    int SelectedIndex() const { return selected_; }
    int PreviousIndex() const { return previous_; }
    // An index out of range is ignored.
    void SetPreviousIndex(int index) {
        if (index >= 0 && index < ItemCount()) previous_ = index;
    }
    int ItemCount() const { return static_cast<int>(inPlace_.size()); }
    // Null once the popup was deleted apart from the list.
    PopupList* Popup() const { return popup_; }
    PopupItemBase* InPlaceItem(int index) const { return inPlace_[static_cast<std::size_t>(index)]; }
    int XInset() const { return xInset_; }
    int YInset() const { return yInset_; }

    // The popup is being deleted.
    void ForgetPopup(const PopupList* popup);

private:
    std::vector<PopupItemBase*> inPlace_;  // children of the list
    int selected_ = 0;
    int previous_ = 0;
    PopupList* popup_;
    int xInset_;
    int yInset_;
};
