#include "app/ui/PopupList.h"

#include <algorithm>

#include "app/ui/OptionList.h"
#include "app/ui/PopupItem.h"
#include "platform/Environment.h"

namespace {

int AnchorX(const Widget* anchor) { return anchor != nullptr ? anchor->X() : 0; }
int AnchorY(const Widget* anchor) { return anchor != nullptr ? anchor->Y() : 0; }

// A coordinate limited so that size pixels from it stay on a screen of
// extent pixels; never below 0.
int KeepOnScreen(int coordinate, int size, int extent) {
    coordinate = std::min(coordinate, extent - size - 1);
    return std::max(coordinate, 0);
}

}  // namespace

PopupList::PopupList(int closeMode, const Widget* anchor, int x, int y, int contentWidth, int itemHeight,
                     int leftMargin, int rightMargin, int bottomMargin, int topMargin)
    : Widget(nullptr, x + AnchorX(anchor), y + AnchorY(anchor), contentWidth + leftMargin + rightMargin,
             bottomMargin + topMargin, false, true, false),
      closeMode_(closeMode),
      contentWidth_(contentWidth),
      itemHeight_(itemHeight),
      leftMargin_(leftMargin),
      bottomMargin_(bottomMargin) {}

PopupList::~PopupList() {
    if (owner_ != nullptr) owner_->ForgetPopup(this);
}

int PopupList::AddItem(PopupItemBase* item) {
    if (item->Parent() != this) item->SetParent(this);
    for (PopupItemBase* existing : items_) existing->Shift(0, itemHeight_);
    SetSize(Width(), Height() + itemHeight_);
    item->Place(leftMargin_, bottomMargin_, contentWidth_, itemHeight_);
    item->SetIndex(ItemCount());
    item->SetOwner(owner_);
    items_.push_back(item);
    Invalidate();
    return item->Index();
}

void PopupList::AttachOwner(OptionList* owner) {
    owner_ = owner;
    SetVisible(false);
    SetParent(owner);
    for (PopupItemBase* item : items_) item->SetOwner(owner);
}

void PopupList::ForgetOwner() {
    owner_ = nullptr;
    for (PopupItemBase* item : items_) item->SetOwner(nullptr);
}

void PopupList::ShowOver(int xInset, int yInset, int selectedIndex) {
    int x = X();
    int y = Y();
    if (owner_ != nullptr) {
        x = owner_->X() + xInset - leftMargin_;
        y = owner_->Y() + yInset - bottomMargin_ - (ItemCount() - selectedIndex - 1) * itemHeight_;
    }
    const Widget* root = Widget::Root();
    const int screenWidth = gEnvironment != nullptr ? gEnvironment->ScreenWidth() : root != nullptr ? root->Width() : 0;
    const int screenHeight =
        gEnvironment != nullptr ? gEnvironment->ScreenHeight() : root != nullptr ? root->Height() : 0;
    x = KeepOnScreen(x, Width(), screenWidth);
    y = KeepOnScreen(y, Height(), screenHeight);
    SetParent(nullptr);
    MoveTo(x, y);
    SetVisible(true);
}

void PopupList::Close(bool flag) {
    OnClosed(flag);
    if (owner_ == nullptr) {
        Widget::Close();
        return;
    }
    SetVisible(false);
    SetParent(owner_);
}

void PopupList::OnClosed(bool) {}

void PopupList::MouseEvent(int code, int, int, int) {
    const bool left = code == kLeftOutside && (closeMode_ == kCloseOnLeft || closeMode_ == kCloseOnEither);
    const bool right = code == kRightOutside && (closeMode_ == kCloseOnRight || closeMode_ == kCloseOnEither);
    if (left || right) Close(true);
}

void PopupList::SendCommand(int id) {
    if (owner_ != nullptr) {
        // As if the popup were the owner's child for the time of the call.
        if (id != 0 && !HandleCommand(id)) owner_->SendCommand(id);
    } else {
        Widget::SendCommand(id);
    }
    Close(false);
}
