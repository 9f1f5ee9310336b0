#include "app/ui/PopupMenu.h"

#include "app/ui/WidgetHooks.h"

PopupMenu::PopupMenu(int closeMode, int width) : PopupMenu(closeMode, nullptr, 0, 0, width) {}

PopupMenu::PopupMenu(int closeMode, const Widget* anchor, int x, int y, int width)
    : PopupList(closeMode, anchor, x, y, width, kItemHeight, kMargin, kMargin, kMargin, kMargin) {}

PopupMenu::~PopupMenu() = default;

void PopupMenu::Draw() { frame_.Draw(0, 0, Width(), Height()); }

void PopupMenu::OnClosed(bool flag) {
    if (gPopupMenuClosedHook != nullptr) gPopupMenuClosedHook(flag);
}
