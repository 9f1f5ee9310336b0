#include "app/ui/InterfaceFonts.h"

#include "app/Application.h"

static_assert(kInterfaceFontCount == Application::kFontCount, "one index space for the interface fonts");

namespace {

BitmapFont* const* gFontTable = nullptr;

}  // namespace

BitmapFont* InterfaceFont(int index) {
    if (index < 0 || index >= kInterfaceFontCount) return nullptr;
    if (gFontTable != nullptr) return gFontTable[index];
    return gApplication != nullptr ? gApplication->fonts[index] : nullptr;
}

void UseInterfaceFonts(BitmapFont* const* table) { gFontTable = table; }

void ResetInterfaceFonts() { gFontTable = nullptr; }
