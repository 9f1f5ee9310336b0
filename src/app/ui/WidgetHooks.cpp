#include "app/ui/WidgetHooks.h"

void (*gButtonPressHook)() = nullptr;
void (*gPopupMenuClosedHook)(bool) = nullptr;
