#include "app/ui/OptionList.h"

#include "app/ui/PopupItem.h"
#include "app/ui/PopupList.h"

namespace {

int ListHeight(const PopupList* popup, int yInset, int topInset) {
    return yInset + (popup != nullptr ? popup->ItemHeight() : 0) + topInset;
}

int ListWidth(const PopupList* popup, int width, int xInset, int extraWidth) {
    if (width != 0) return width;
    return extraWidth + xInset + (popup != nullptr ? popup->ContentWidth() : 0);
}

}  // namespace

OptionList::OptionList(PopupList* popup, Widget* parent, int x, int y, int width, int xInset, int extraWidth,
                       int yInset, int topInset)
    : Widget(parent, x, y, ListWidth(popup, width, xInset, extraWidth), ListHeight(popup, yInset, topInset), false,
             true, false),
      popup_(popup),
      xInset_(xInset),
      yInset_(yInset) {
    if (popup_ == nullptr) return;
    popup_->AttachOwner(this);
    const int itemWidth = Width() - extraWidth - xInset;
    for (int i = 0; i < popup_->ItemCount(); ++i) {
        PopupItemBase* source = popup_->Item(i);
        PopupItemBase* copy = nullptr;
        if (const auto* item = dynamic_cast<const PopupItem*>(source)) {
            copy = item->MakeInPlaceCopy(this, itemWidth, xInset, yInset);
        } else {
            copy = new PopupItemBase(this, xInset, yInset, itemWidth, source->Height(), source->CommandId());
            copy->SetTransparent();
            copy->SetOwner(this);
            copy->SetIndex(i);
            if (!source->Enabled()) copy->SetEnabled(false);
        }
        if (i != 0) copy->SetVisible(false);
        inPlace_.push_back(copy);
    }
    if (!inPlace_.empty() && !inPlace_[0]->Enabled()) {
        for (int i = 1; i < ItemCount(); ++i) {
            if (inPlace_[static_cast<std::size_t>(i)]->Enabled()) {
                Select(i, false);
                break;
            }
        }
        previous_ = selected_;
    }
}

OptionList::~OptionList() {
    if (popup_ == nullptr) return;
    PopupList* popup = popup_;
    popup_ = nullptr;
    popup->ForgetOwner();
    // An open popup is a window of its own: it goes at the end of the frame.
    if (popup->Parent() != this) popup->Widget::Close();
}

void OptionList::ForgetPopup(const PopupList* popup) {
    if (popup == popup_) popup_ = nullptr;
}

bool OptionList::Select(int index, bool send) {
    if (index < 0 || index >= ItemCount()) return false;
    PopupItemBase* item = inPlace_[static_cast<std::size_t>(index)];
    if (!item->Enabled()) return false;
    if (index == selected_) return true;
    inPlace_[static_cast<std::size_t>(selected_)]->SetVisible(false);
    previous_ = selected_;
    selected_ = index;
    item->SetVisible(true);
    if (send) SendCommand(item->CommandId());
    return true;
}

void OptionList::SetItemEnabled(int index, bool enabled, bool reselect) {
    if (index < 0 || index >= ItemCount()) return;
    inPlace_[static_cast<std::size_t>(index)]->SetEnabled(enabled);
    if (popup_ != nullptr && index < popup_->ItemCount()) popup_->Item(index)->SetEnabled(enabled);
    if (!reselect || inPlace_[static_cast<std::size_t>(selected_)]->Enabled()) return;
    for (int i = ItemCount() - 1; i >= 0; --i) {
        if (inPlace_[static_cast<std::size_t>(i)]->Enabled()) {
            Select(i, false);
            return;
        }
    }
}

void OptionList::SetItemEnabledByCommand(int commandId, bool enabled, bool reselect) {
    for (int i = 0; i < ItemCount(); ++i) {
        if (inPlace_[static_cast<std::size_t>(i)]->CommandId() == commandId) {
            SetItemEnabled(i, enabled, reselect);
            return;
        }
    }
}

void OptionList::OpenPopup() {
    if (popup_ != nullptr) popup_->ShowOver(xInset_, yInset_, selected_);
}
