#include "app/ui/DropDownList.h"

#include "gfx/Image.h"

DropDownList::DropDownList(PopupList* popup, Widget* parent, int x, int y, int width)
    : OptionList(popup, parent, x, y, width, kInset, kArrowRoom, kInset, kInset),
      arrowWhite_(Image::FromResource("popup arrow white", Image::kRectangleTextureOnly)),
      arrowGray_(Image::FromResource("popup arrow gray", Image::kRectangleTextureOnly)) {}

DropDownList::~DropDownList() = default;

void DropDownList::Draw() {
    frame_.Draw(0, 0, Width(), Height());
    ArrowImage(Enabled()).Draw(Width() - kArrowRoom, kArrowY, 1.0f);
}
