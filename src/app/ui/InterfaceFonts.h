#pragma once
// The application's fonts as the widgets reach them by index: the buttons'
// looks and the popup items name their fonts by their index in
// Application::fonts, which the application hands over while it exists. A
// font table can stand in for the application's (a screen drawn before the
// application exists, tests); ResetInterfaceFonts goes back to the
// application's.
class BitmapFont;

inline constexpr int kInterfaceFontCount = 14;

// Font index (0 to 13) of the current table; null for any other index, when
// no table is in force or the font is not loaded.
BitmapFont* InterfaceFont(int index);

// Uses the kInterfaceFontCount fonts of table (not owned) in place of the
// application's; null goes back to the application's.
void UseInterfaceFonts(BitmapFont* const* table);
void ResetInterfaceFonts();

// The application's own table (not owned), used while no other table stands
// in; null while there is no application.
void UseApplicationFonts(BitmapFont* const* table);
