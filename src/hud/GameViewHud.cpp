// The game view's HUD: the 2D layer drawn last in each battle frame, step by
// step in a fixed order, through a painter (hud/HudPainter.h). Texts come
// from the string tables by key and line; what runs on the real clock (the
// notice, the readouts, the log's lines) runs out while the game is paused,
// what runs on the game clock (the player message) waits.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "gfx/Camera.h"
#include "hud/GameView.h"
#include "hud/GameViewHud.h"
#include "hud/HudPainter.h"
#include "hud/SupportPanel.h"
#include "map/BattleQueries.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "platform/StringTable.h"
#include "platform/TextAppend.h"
#include "platform/Waves.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

// Font ids as InterfaceFont takes them; the painter looks the font up again at each call.
constexpr int kSmallFont = 0;
constexpr int kMediumFont = 10;
constexpr int kBigFont = 13;
constexpr float kBoxAlpha = 0.2f;
constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
constexpr float kBlack[3] = {0.0f, 0.0f, 0.0f};
constexpr float kGreen[3] = {0.0f, 1.0f, 0.0f};
constexpr float kMagenta[3] = {1.0f, 0.0f, 1.0f};
constexpr float kSelectionYellow[3] = {1.0f, 0.9f, 0.1f};
constexpr float kSoldierListColour[3] = {0.2f, 1.0f, 0.5f};
// The strip of unit markers along the view's top.
constexpr int kStripHeight = 16;
constexpr float kStripAlpha = 0.15f;
// The compass's centre from the top right corner, the clock's right end.
constexpr int kCompassInset = 44;
constexpr int kCompassDrop = 63;
constexpr int kClockInset = 29;
constexpr int kClockDrop = 50;
// The log: its lines' life (real ms), first line and spacing.
constexpr std::uint32_t kLogLineLifeMs = 45000;
constexpr int kLogTop = 30;
constexpr int kLineStep = 15;
// A peer's lines turn green when the daylight is below this.
constexpr float kNightLevel = 0.3f;
constexpr std::uint32_t kTipPulseMs = 1300;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr char kDegreeSign = static_cast<char>(176);
// Distances beyond any map are shown as this (m), so that a wild value
// converts safely.
constexpr float kLongestShownDistance = 1.0e7f;

// Gives a reference, so the empty text for a missing environment must be static to outlive the
// call. Callers then get an empty string, for which DrawBoxedText draws neither text nor box.
const std::string& HudLine(const char* key, std::int32_t line) {
    static const std::string kNone;
    return gEnvironment != nullptr ? gEnvironment->Strings().Lookup(key, line) : kNone;
}

const char* const kMessages = "gamescreenplayermessages";

// The plain soldier's role, and the mobility of an emplacement.
constexpr std::int32_t kPlainSoldierRole = 1;
constexpr std::int32_t kEmplacement = 3;

// A man's line in the soldier list: his role and what he is doing.
std::string SoldierListLine(const Soldier& soldier) {
    if (gEnvironment == nullptr) return std::string();
    // A plain soldier riding in a vehicle that moves is named by the crew
    // position he holds.
    std::int32_t role = soldier.Role();
    // Only the plain role is replaced: a man with another role keeps it in a vehicle too. A post
    // of 0 is taken as no position, and he stays a plain soldier.
    if (role == kPlainSoldierRole && soldier.vehicle != nullptr && soldier.vehicle->MobilityStatus() != kEmplacement) {
        const std::int32_t post = soldier.vehicle->RoleOfOccupant(soldier);
        if (post != 0) role = post;
    }
    return HudLine("name", GetSoldierRole(role).textIndex) + ": " +
           HudLine("soldier state display", soldier.StateTextLine());
}

}  // namespace

// ---- texts ----

std::string HudClockText(std::int32_t timeOfDaySeconds) {
    std::string text;
    AppendClockTime(text, timeOfDaySeconds, false, false);
    return text;
}

// A negative count gives the label alone, without the blank; 0 still gets a time, so a countdown
// that has just run out keeps its figures.
std::string CountdownLabelText(std::int32_t seconds) {
    std::string text = HudLine(kMessages, 16);
    if (seconds >= 0) {
        text += ' ';
        AppendClockTime(text, seconds, true, true);
    }
    return text;
}

// The test is made on the unrounded degrees, so even a tiny upward angle gives a text, while level
// or downward gives none. For example 0.5 rad is about 28.6 degrees. An empty result makes
// DrawReadout draw nothing.
std::string ElevationReadoutText(float elevationRadians) {
    const float degrees = elevationRadians * kDegreesPerRadian;
    std::string text;
    if (degrees > 0.0f) {
        AppendFloat(text, degrees, 0);
        text += kDegreeSign;
    }
    return text;
}

std::string ZoomReadoutText(float zoom) {
    if (zoom < 0.99f) return HudLine(kMessages, 5);
    std::string text;
    AppendFloat(text, zoom, 1);
    text += 'X';
    return text;
}

float FlashAlpha(float level) {
    const float e = std::pow(std::max(level, 0.0f), 0.4f) * 0.36f;
    return e < 0.004f ? 0.0f : std::min(e, 1.0f);
}

bool ShowsSoldierList(const Unit* unit, std::int32_t localSide, bool otherSidesDetailsShown, bool hasEndScreen) {
    if (unit == nullptr) return false;
    return unit->identity.side == localSide || otherSidesDetailsShown || hasEndScreen;
}

// Any stage other than 0 counts as set-up for mode 1. The third number indexes the three-part
// colour in DrawTips, so a mode that shows a tip must keep it within 0 to 2; an upper line of -1
// makes DrawTips stop before it reads the rest.
TipLines CommandTipLines(std::int32_t commandMode, std::int32_t stage, bool arcDirectionPlaced) {
    switch (commandMode) {
        case 1: return stage != 0 ? TipLines{1, 7, 2} : TipLines{0, 6, 2};
        case 2:
        case 4: return TipLines{2, 7, 0};
        case 3: return arcDirectionPlaced ? TipLines{4, -1, 0} : TipLines{3, 8, 0};
        case 5: return TipLines{5, 7, 1};
        default: return TipLines{-1, -1, 0};
    }
}

// ---- the steps ----

bool GameView::NoticeShown() const { return !noticeBudget_.IsUsedUp(); }

// Besides the message itself this decides whether the tips are drawn, as both use the same place
// under the view's top.
bool GameView::PlayerMessageShown() const { return !playerMessageTimer_.IsDue(); }

// Begin2D has to come first, as the painter draws in window pixels and sets no projection itself.
// The overload below leaves that to its caller and works with any painter.
void GameView::DrawHud() {
    Begin2D();
    GlHudPainter painter;
    DrawHud(painter);
}

// Later steps cover earlier ones. Window y grows upward from the bottom edge, so Height() minus a
// number counts down from the top, and y 0 is the lowest line. A text's alignment is -1 for left,
// 0 for centred on x and 1 for right.
void GameView::DrawHud(HudPainter& painter) {
    const int w = Width();
    const int h = Height();
    DrawBoxSelection(painter);
    DrawIconStrip(painter);
    DrawCompass(painter);
    DrawClock(painter);
    // The tips stand at h - 64 and h - 80, around the player message at h - 68, so they give way
    // while it shows.
    if (!PlayerMessageShown()) DrawTips(painter);
    DrawMessageLog(painter);
    if (gBattle != nullptr) {
        const std::int32_t heading = BattlePhaseRow(gBattle->Phase()).captionLine;
        // A phase whose caption line is negative has no heading.
        if (heading >= 0) {
            DrawBoxedText(painter, w / 2, h - 31, kMediumFont, HudLine(kMessages, heading), kBoxAlpha, kWhite);
        }
    }
    if (NoticeShown()) DrawBoxedText(painter, w / 2, h - 48, kMediumFont, notice_, kBoxAlpha, kWhite);
    if (PlayerMessageShown()) DrawBoxedText(painter, w / 2, h - 68, kMediumFont, playerMessage_, kBoxAlpha, kWhite);
    DrawMiddleMessages(painter);
    DrawCursorTexts(painter);
    // A negative distance means that there is no label; 0 is shown.
    if (distanceLabel_ >= 0) {
        DrawBoxedText(painter, distanceLabelX_, distanceLabelY_ + 6, kSmallFont,
                      std::to_string(distanceLabel_) + HudLine("metric units", 0), kBoxAlpha, kWhite);
    }
    DrawCountdowns(painter);
    if (gBattle != nullptr && gBattle->followedUnit != nullptr) {
        painter.Text(kBigFont, w / 2, 0, HudLine(kMessages, gBattle->turnWithFollowedUnit ? 3 : 2), 0, kWhite, 1.0f);
    }
    DrawReadout(painter);
    DrawSoldierList(painter);
    // Last, because the flash adds light to what is already in the frame; a step drawn after it
    // would stay unlit.
    DrawFlash(painter);
}

void GameView::DrawBoxSelection(HudPainter& painter) {
    BattleHost* host = GetBattleHost();
    if (host == nullptr || host->CommandMode() != kBoxSelectionCommandMode) return;
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The host may be in box selection mode without a rectangle to show, and then answers false.
    // The corners are turned into a width and height for the painter.
    if (!host->BoxSelectRect(x0, y0, x1, y1)) return;
    painter.FrameRect(x0, y0, x1 - x0, y1 - y0, kGreen, 2.0f);
}

void GameView::DrawIconStrip(HudPainter& painter) {
    const int h = Height();
    // The dark band goes down before the markers, which would otherwise be dimmed by it.
    painter.FillRect(0, h - kStripHeight, Width(), kStripHeight, kBlack, kStripAlpha);
    BattleHost* host = GetBattleHost();
    const ForceElement* selected = host != nullptr ? host->SelectedElement() : nullptr;
    for (const UnitIconEntry& entry : unitIcons_) {
        // The skip also matters for the frame below: with no selection, selected is null and a
        // null element would match it.
        if (entry.element == nullptr) continue;
        // Only the two sides have a triangle; an element of any other side
        // gets none.
        const std::int32_t side = entry.element->identity.side;
        if (side == 0 || side == 1) {
            // Half the size below the top edge, so that markers of different sizes all touch the
            // view's top: size 16 is centred at h - 8, size 4 at h - 2.
            painter.Picture(sideTriangles_[side], static_cast<float>(entry.windowX),
                            static_cast<float>(h - entry.size / 2), entry.size, entry.size, 0.0f);
        }
        // The frame ignores the marker's size and side: it is 16 by 16 around the window x, and an
        // element without a triangle gets it too.
        if (entry.element == selected) {
            painter.FrameRect(entry.windowX - 8, h - kStripHeight, 16, 16, kSelectionYellow, 1.0f);
        }
    }
}

void GameView::DrawCompass(HudPainter& painter) {
    const Camera* camera = gBattle != nullptr ? gBattle->camera : nullptr;
    // The compass is left out for a camera that is not in perspective.
    if (camera == nullptr || !camera->IsPerspective()) return;
    const float x = static_cast<float>(Width() - kCompassInset);
    const float y = static_cast<float>(Height() - kCompassDrop);
    painter.Picture(compassBackground_, x, y, compassBackground_.width, compassBackground_.height, 0.0f);
    float heading = 0.0f;
    // Looking straight up or down leaves no horizontal direction, and the heading stays 0, the
    // same as east. Looking north, (0, 1), gives pi/2 and so a rotation of 0; south, (0, -1),
    // gives -pi/2, brought to 3 pi/2, and a half turn.
    if (camera->direction.x != 0.0f || camera->direction.y != 0.0f) {
        heading = std::atan2(camera->direction.y, camera->direction.x);
        if (heading < 0.0f) heading += kTwoPi;
    }
    // Turned clockwise by heading - pi/2 (pictures turn counter-clockwise),
    // so that the north arrow, up in the picture, points to where north
    // lies on the screen: left when looking east.
    painter.Picture(compassArrows_, x, y, compassArrows_.width, compassArrows_.height, kPi / 2.0f - heading);
}

void GameView::DrawClock(HudPainter& painter) {
    // In world mode 0 no time of day is shown.
    if (gBattle == nullptr || gBattle->WorldMode() == 0) return;
    std::int32_t timeOfDay = 0;
    gBattle->GetClock(&timeOfDay, nullptr, nullptr, nullptr);
    painter.Text(kSmallFont, Width() - kClockInset, Height() - kClockDrop, HudClockText(timeOfDay), 1, kBlack, 1.0f);
}

void GameView::DrawTips(HudPainter& painter) {
    BattleHost* host = GetBattleHost();
    if (host == nullptr) return;
    const std::int32_t stage = gBattle != nullptr ? BattlePhaseRow(gBattle->Phase()).stage : 0;
    // A pending arc direction below 0 is read as not placed yet; 0 is a valid direction and moves
    // the tip on to the second edge.
    const TipLines tips = CommandTipLines(host->CommandMode(), stage, !(host->PendingArcDirection() < 0.0f));
    if (tips.upper < 0) return;
    // One wave drives text and box together: at 0 the pulsing channels are at 0.6 and the box at
    // 0.11, at 1 they reach 1.0 and 0.2.
    const float a = PulseWave(kTipPulseMs, 1.0f);
    const float b = 0.6f + 0.4f * a;
    const float boxAlpha = (0.55f + 0.45f * a) * 0.2f;
    float colour[3] = {b, b, b};
    // Holding one channel at 1 gives the tint: with channel 2 the text swings between (0.6, 0.6,
    // 1), bluish, and plain white.
    colour[tips.fullChannel] = 1.0f;
    const int w = Width();
    const int h = Height();
    DrawBoxedText(painter, w / 2, h - 64, kSmallFont, HudLine("game screen ui tips", tips.upper), boxAlpha, colour);
    if (tips.lower >= 0) {
        DrawBoxedText(painter, w / 2, h - 80, kSmallFont, HudLine("game screen ui tips", tips.lower), boxAlpha, colour);
    }
}

void GameView::DrawMessageLog(HudPainter& painter) {
    const std::uint32_t now = gEnvironment != nullptr ? gEnvironment->RealTime() : 0;
    while (!messageLog_.empty() && now - messageLog_.back().addedAt > kLogLineLifeMs) messageLog_.pop_back();
    const bool night = gBattle != nullptr && gBattle->DaylightLevel() < kNightLevel;
    const int h = Height();
    int i = 0;
    for (const MessageLine& line : messageLog_) {
        const float* colour = line.fromPeer ? (night ? kGreen : kBlack) : kMagenta;
        // The newest line is at h - 30, the next at h - 45, and so on downward.
        painter.Text(kSmallFont, 4, h - kLogTop - kLineStep * i, line.text, -1, colour, 1.0f);
        ++i;
    }
}

void GameView::DrawMiddleMessages(HudPainter& painter) {
    if (gBattle == nullptr) return;
    const int w = Width();
    const int h = Height();
    const int y0 = static_cast<int>(static_cast<float>(h) * 0.55f);
    // Once there is an end screen, none of the pause texts below may appear. Its own hint shows
    // only while the screen itself is hidden.
    if (gBattle->endScreen != nullptr) {
        if (!gBattle->endScreen->IsShown()) painter.Text(kBigFont, w / 2, y0, HudLine("end game", 2), 0, kWhite, 1.0f);
        return;
    }
    // The remaining texts belong to a stopped game clock.
    if (gEnvironment == nullptr || gEnvironment->ClockRunning()) return;
    const BattlePhase& row = BattlePhaseRow(gBattle->Phase());
    // A phase that allows a pause shows either the finished replay's line in the big font or the
    // two pause lines near the top, and never goes on to the peer's texts.
    if (row.pauseAllowed != 0) {
        if (gBattle->ReplayFinished()) {
            painter.Text(kBigFont, w / 2, y0, HudLine(kMessages, 12), 0, kWhite, 1.0f);
        } else {
            painter.Text(kMediumFont, w / 2, h - 100, HudLine(kMessages, 0), 0, kWhite, 1.0f);
            painter.Text(kMediumFont, w / 2, h - 115, HudLine(kMessages, 14), 0, kWhite, 1.0f);
        }
        return;
    }
    BattleHost* host = GetBattleHost();
    // Where the phase follows the host's clock, a stopped clock is reported only with a peer
    // connected; without one the middle stays empty.
    if (row.followsHostClock != 0 && host != nullptr && host->PeerConnected()) {
        painter.Text(kBigFont, w / 2, y0, HudLine(kMessages, 0), 0, kWhite, 1.0f);
        painter.Text(kBigFont, w / 2, y0 - 44, HudLine(kMessages, 21), 0, kWhite, 1.0f);
    }
}

void GameView::DrawCursorTexts(HudPainter& painter) {
    // The first text rules the whole stack: without it neither the distance nor the second text is
    // drawn.
    if (primaryCursorText_ == kNoCursorText) return;
    // The boxes stack downward from the pointer and just touch. A box reaches from 2 below its y
    // to one cell above it, so the first ends at hoverY_ - 48, where the second begins. The second
    // text keeps its place when the distance is empty.
    const int cell = painter.CellHeight(kSmallFont);
    DrawBoxedText(painter, hoverX_, hoverY_ - 46, kSmallFont, CursorText(primaryCursorText_), kBoxAlpha, kWhite);
    std::string distance;
    const bool air = gBattle != nullptr && gBattle->supportPanel != nullptr && gBattle->supportPanel->ServesAir();
    // For these two cursor texts an air support panel puts the target's size in place of the
    // distance. With another panel, or none, they fall through to the plain distance.
    if ((primaryCursorText_ == 14 || primaryCursorText_ == 15) && air) {
        distance = HudLine(kMessages, primaryCursorText_ == 14 ? 6 : 7) + " " +
                   std::to_string(std::lround(std::clamp(gBattle->supportTargetSize, 0.0f, kLongestShownDistance)));
    } else if (cursorDistance_ >= 0.0f) {
        distance = HudLine(kMessages, 4) + " " +
                   std::to_string(static_cast<std::int64_t>(std::min(cursorDistance_, kLongestShownDistance)));
    }
    if (!distance.empty()) {
        DrawBoxedText(painter, hoverX_, hoverY_ - 48 - cell, kSmallFont, distance + HudLine("metric units", 0),
                      kBoxAlpha, kWhite);
    }
    if (secondaryCursorText_ != kNoCursorText) {
        DrawBoxedText(painter, hoverX_, hoverY_ - 50 - 2 * cell, kSmallFont, CursorText(secondaryCursorText_),
                      kBoxAlpha, kWhite);
    }
}

void GameView::DrawCountdowns(HudPainter& painter) {
    for (const CountdownLabel& label : countdowns_) {
        DrawBoxedText(painter, label.x, label.y, kSmallFont, CountdownLabelText(label.seconds), kBoxAlpha, kWhite);
    }
    // The labels last for one drawing: whoever wants a countdown on the screen has to add it again
    // before the next frame.
    countdowns_.clear();
}

void GameView::DrawReadout(HudPainter& painter) {
    if (gBattle == nullptr) return;
    std::string text;
    // The elevation readout comes before the zoom. While it runs the zoom is held back, even when
    // the view points downward and the elevation text is empty.
    if (!gBattle->elevationReadout.IsUsedUp()) {
        if (gBattle->camera != nullptr) text = ElevationReadoutText(gBattle->camera->direction.Elevation());
    } else if (!gBattle->zoomReadout.IsUsedUp()) {
        text = ZoomReadoutText(CameraSpeedFactor());
    }
    if (!text.empty()) painter.Text(kBigFont, Width() - 2, 0, text, 1, kWhite, 1.0f);
}

void GameView::DrawSoldierList(HudPainter& painter) {
    BattleHost* host = GetBattleHost();
    Unit* unit = host != nullptr ? host->SelectedUnit() : nullptr;
    const bool details = host != nullptr && host->SkillSettings().flags[kOtherSidesDetailsFlag] != 0;
    const bool ended = gBattle != nullptr && gBattle->endScreen != nullptr;
    // Has to pass before unit is used below, as it answers false for a null unit.
    if (!ShowsSoldierList(unit, LocalPlayerSide(), details, ended)) return;
    std::vector<Soldier*> soldiers;
    unit->GetSoldiers(soldiers, true);
    // Each man's role and what he is doing.
    std::vector<std::string> lines;
    int widest = 0;
    for (const Soldier* soldier : soldiers) {
        // A null soldier still takes an empty line, so the row count matches the list.
        lines.push_back(soldier != nullptr ? SoldierListLine(*soldier) : std::string());
        widest = std::max(widest, painter.TextWidth(kSmallFont, lines.back()));
    }
    // No soldiers, or only lines without width, draw no box either.
    if (widest <= 0) return;
    const int n = static_cast<int>(lines.size());
    // The first line's y, chosen so that the last line ends at 4 above the bottom edge. With three
    // men k is 34, the lines stand at 34, 19 and 4, and the box is 50 high, 16 above the first
    // line's y.
    const int k = kLineStep * n - 11;
    painter.FillRect(0, 0, widest + 7, k + 16, kBlack, kBoxAlpha);
    for (int i = 0; i < n; ++i) {
        painter.Text(kSmallFont, 4, k - kLineStep * i, lines[static_cast<std::size_t>(i)], -1, kSoldierListColour,
                     1.0f);
    }
}

void GameView::DrawFlash(HudPainter& painter) {
    const float alpha = FlashAlpha(flashLevel_);
    // The level only shrinks by factors and would never reach 0 by itself, so it is set to 0 once
    // the flash is too weak to draw.
    if (alpha <= 0.0f) {
        flashLevel_ = 0.0f;
        return;
    }
    painter.Flash(Width(), Height(), alpha);
    const std::uint32_t ms = gEnvironment != nullptr ? gEnvironment->FrameDelta() : 0;
    // Decay by elapsed time, not by frames: two frames of 8 ms weaken the level as much as one of
    // 16 ms, to about 0.88. It halves in some 86 ms, and a level of 1 is gone after about 1.4 s.
    flashLevel_ *= std::pow(0.992f, static_cast<float>(ms));
}
