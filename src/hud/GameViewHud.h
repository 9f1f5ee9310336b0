#pragma once
// The texts and choices of the game view's HUD that do not need the view:
// the clock, a countdown label, the elevation and zoom readouts, the flash's
// strength, whether the selected unit's soldiers are listed and which tip
// lines a command shows. GameView's HUD steps (hud/GameViewHud.cpp) draw
// with them.
#include <cstdint>
#include <string>

class Unit;

// The skill level's flag (byte 8 of its row) that shows other sides' unit
// details.
inline constexpr int kOtherSidesDetailsFlag = 4;

// The time of day as four digits, hours always shown: 0715.
std::string HudClockText(std::int32_t timeOfDaySeconds);
// "gamescreenplayermessages" line 16, then for seconds 0 or more a blank and
// the time (minutes and seconds with colons, hours only when not 0).
std::string CountdownLabelText(std::int32_t seconds);
// The view's elevation in whole degrees followed by the degree sign
// (character 176); empty when the view does not point upward.
std::string ElevationReadoutText(float elevationRadians);
// "gamescreenplayermessages" line 5 (the wide view) below a zoom of 0.99,
// else the zoom with one decimal followed by "X".
std::string ZoomReadoutText(float zoom);
// The flash quad's alpha for a flash level: level^0.4 x 0.36 held to 1, and
// 0 (nothing drawn) below 0.004.
float FlashAlpha(float level);
// The soldier list shows a unit of the local side, any unit when the skill
// level shows other sides' details, and any unit once the battle has its
// end screen; never without a unit.
bool ShowsSoldierList(const Unit* unit, std::int32_t localSide, bool otherSidesDetailsShown, bool hasEndScreen);

// The "game screen ui tips" lines of a command mode (-1 none) and the
// colour channel (0 red, 1 green, 2 blue) drawn at full strength while the
// others pulse.
struct TipLines {
    std::int32_t upper;
    std::int32_t lower;
    int fullChannel;
};
// Move (1): lines 1 and 7 in a set-up stage, else 0 and 6, bluish; ground
// and support targets (2, 4): 2 and 7, reddish; the cover arc (3): 3 and 8
// until its first edge is placed, then 4 alone, reddish; facing (5): 5 and
// 7, greenish; any other mode none.
TipLines CommandTipLines(std::int32_t commandMode, std::int32_t stage, bool arcDirectionPlaced);
