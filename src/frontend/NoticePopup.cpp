/*
 * Fills the shared notice frame with one fixed text; closing is left to NoticeWindow.
 */
#include "frontend/NoticePopup.h"

#include "app/ui/InterfaceFonts.h"
#include "app/ui/TextBlock.h"
#include "frontend/ScreenParts.h"

NoticePopup::NoticePopup(Widget* parent) : NoticeWindow(parent, kHeight) {
    new TextBlock(Contents(), 40, 140, 440, 100, 0, ScreenLine("confirmations", 15), InterfaceFont(10), nullptr);
}
