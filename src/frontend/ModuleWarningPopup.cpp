/*
 * Puts the module warning's words into the notice frame's inset panel and keeps the modules word
 * for later reading.
 */
#include "frontend/ModuleWarningPopup.h"

#include "app/ui/InterfaceFonts.h"
#include "app/ui/TextBlock.h"
#include "frontend/ContentModules.h"

ModuleWarningPopup::ModuleWarningPopup(Widget* parent, std::uint32_t modulesWord)
    : NoticeWindow(parent, kHeight), modulesWord_(modulesWord) {
    new TextBlock(Contents(), 40, 140, 440, 100, 0, ModuleWarningText(-1), InterfaceFont(10), nullptr);
}
