#include "app/ui/PopupItem.h"

#include <string_view>

#include "app/ui/InterfaceFonts.h"
#include "app/ui/OptionList.h"
#include "app/ui/PopupFrame.h"
#include "app/ui/PopupList.h"
#include "gfx/BitmapFont.h"
#include "gfx/Draw2D.h"
#include "gfx/Image.h"

PopupItemBase::PopupItemBase(Widget* parent, int x, int y, int width, int height, int commandId)
    : Button(parent, x, y, width, height, commandId, false, false) {}

void PopupItemBase::SendCommand(int id) {
    if (owner_ != nullptr) {
        if (Parent() == owner_) {
            owner_->OpenPopup();
            return;
        }
        owner_->Select(index_, false);
    }
    Widget::SendCommand(id);
}

void PopupItemBase::Place(int x, int y, int width, int height) {
    SetSize(width, height);
    MoveTo(x, y);
}

PopupItem::PopupItem(PopupList* list, const std::string& text, int commandId, bool enabled)
    : PopupItemBase(list, list->LeftMargin(), list->BottomMargin(), list->ContentWidth(), list->ItemHeight(),
                    commandId),
      text_(text),
      enabledFont_(InterfaceFont(kEnabledFont)),
      disabledFont_(InterfaceFont(kDisabledFont)) {
    static constexpr const char* kHighlightNames[3] = {"popup highlight left", "popup highlight",
                                                       "popup highlight right"};
    for (int i = 0; i < 3; ++i) highlight_[i] = Image::FromResource(kHighlightNames[i], Image::kRectangleTextureOnly);
    list->AddItem(this);
    if (!enabled) SetEnabled(false);
}

PopupItem::PopupItem(InPlaceTag, OptionList* list, const PopupItem& source, int width, int x, int y)
    : PopupItemBase(list, x, y, width, source.Height(), source.CommandId()),
      text_(source.text_),
      enabledFont_(source.enabledFont_),
      disabledFont_(source.disabledFont_),
      inPlace_(true) {
    SetTransparent();
    SetOwner(list);
    SetIndex(source.Index());
    if (!source.Enabled()) SetEnabled(false);
}

PopupItem::~PopupItem() = default;

PopupItem* PopupItem::MakeInPlaceCopy(OptionList* list, int width, int x, int y) const {
    return new PopupItem(InPlaceTag{}, list, *this, width, x, y);
}

BitmapFont* PopupItem::Font() const { return Enabled() ? enabledFont_ : disabledFont_; }

void PopupItem::Draw() {
    BitmapFont* font = Font();
    const int fontHeight = font != nullptr ? font->CellHeight() : 0;
    const int textWidth = font != nullptr ? font->TextWidth(text_) : 0;
    FillRect2D(3, 3, textWidth + 7, fontHeight, kPopupFillColour, 1.0f);
    if (!inPlace_ && (Look() == kRollover || Look() == kPressed)) {
        const Image& left = *highlight_[0];
        const Image& middle = *highlight_[1];
        const Image& right = *highlight_[2];
        const int leftWidth = left.Width();
        left.Draw(2, (Height() - left.Height()) / 2, 1.0f);
        middle.TileHorizontally(leftWidth + 2, (Height() - middle.Height()) / 2, Width() - 2 * leftWidth - 3, 1.0f);
        right.Draw(Width() - leftWidth - 1, (Height() - right.Height()) / 2, 1.0f);
    }
    if (font == nullptr) return;
    if (!inPlace_ && Owner() != nullptr && Owner()->SelectedIndex() == Index()) {
        font->DrawText(3, 3, std::string_view(&kBullet, 1), -1, nullptr, 1.0f);
    }
    font->DrawText(10, 3, text_, -1, nullptr, 1.0f);
}
