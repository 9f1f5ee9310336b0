#include "app/ui/InterfaceFonts.h"

namespace {

BitmapFont* const* gFontTable = nullptr;
BitmapFont* const* gApplicationFontTable = nullptr;

}  // namespace

BitmapFont* InterfaceFont(int index) {
    if (index < 0 || index >= kInterfaceFontCount) return nullptr;
    if (gFontTable != nullptr) return gFontTable[index];
    return gApplicationFontTable != nullptr ? gApplicationFontTable[index] : nullptr;
}

void UseInterfaceFonts(BitmapFont* const* table) { gFontTable = table; }

void ResetInterfaceFonts() { gFontTable = nullptr; }

void UseApplicationFonts(BitmapFont* const* table) { gApplicationFontTable = table; }
