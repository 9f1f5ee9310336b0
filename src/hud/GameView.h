#pragma once
// The 3D game view of a battle: the widget the world is drawn in, with its
// HUD, message log, compass and clock, and the pointer picking that feeds the
// application.
//
// Each time the widget tree is drawn the view draws one battle frame with
// gBattle's active camera: the camera shake, the clip planes, the sun's
// light, the world in its passes around the shadow renderer (the haze fog
// set before the shadow-receiving pass), the overlays, the unit icons, the
// ground decals and the HUD. Until the battle has a sky, the view is
// cleared to the haze colour and lit by a fixed sun.
//
// A pointer event becomes a ViewPick (what object and which ground point
// lies under the pointer) handed to the application through the battle
// host. Picking runs only for events that need it: a move only while a
// command waits for its target.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/ViewPick.h"
#include "app/ui/Widget.h"
#include "gfx/TexturedQuad.h"
#include "hud/UnitIconEntry.h"
#include "platform/TimeBudget.h"
#include "battle/GameTimer.h"

class Camera;
class HudPainter;
class Soldier;
struct Vector3;
class Stream;
class WorldObject;

class GameView : public Widget {
public:
    // Haze: its colour at full daylight, the eye height over which the
    // visual range doubles, the range factor, and the effective range from
    // which the fog is switched off.
    static constexpr float kHazeColour[3] = {0.78f, 0.66f, 0.49f};
    static constexpr float kHazeEyeHeightScale = 400.0f;
    static constexpr float kHazeRangeFactor = 10.0f;
    static constexpr float kHazeLimit = 20000.0f;
    // The cursor text number that means none.
    static constexpr std::uint32_t kNoCursorText = 20;
    static constexpr int kCursorTextCount = 19;

    GameView(Widget* parent, int x, int y, int width, int height);
    // Gives back the compass and side-triangle textures and the shadow
    // renderer's target.
    ~GameView() override;

    // Shows a notice line over the view, in place of the one shown before.
    void ShowNotice(const std::string& text);
    const std::string& Notice() const { return notice_; }
    // The real time (ms) at which the notice was shown.
    std::uint32_t NoticeTime() const { return noticeTime_; }
    // Shows a message to the player (reinforcements, objectives) for 15 s
    // of game time, in place of the one shown before.
    void ShowPlayerMessage(const std::string& text);
    const std::string& PlayerMessage() const { return playerMessage_; }
    // The player message that the soldier's formation reached the named
    // objective: the node of his commanding unit (else of his team), its
    // parent's name after a comma when it has a parent, the
    // "gamescreenplayermessages" line 17 and the objective's name. Nothing
    // for a soldier in no formation.
    void ShowObjectiveMessage(const Soldier* soldier, const std::string& objective);
    // The game time (ms) at which the message was shown.
    std::uint32_t PlayerMessageTime() const { return playerMessageTime_; }

    // ---- the message log of chat lines ----
    // One line of the log: from the peer or typed here, the real time (ms)
    // it was added and its text.
    struct MessageLine {
        bool fromPeer = false;
        std::uint32_t addedAt = 0;
        std::string text;
    };
    static constexpr std::size_t kMostLogLines = 20;
    static constexpr std::size_t kLogLineLength = 30;
    // A chat text into the log (cut to the chat line's 83 characters, as a
    // peer's text may be longer), broken into lines of at most 30 characters
    // after the last blank or '-' that allows it (the lines after the first
    // begin with a blank); the newest message comes first and the log keeps
    // the 20 newest lines. A line from the peer sounds the chat squawk.
    void AddChatText(bool fromPeer, const std::string& text);
    // The same for a text read from the stream as a string; nothing when the
    // stream holds none.
    void AddChatMessage(bool fromPeer, Stream& stream);
    const std::deque<MessageLine>& MessageLog() const { return messageLog_; }

    // A pause's remaining time shown at a screen point for this frame: the
    // HUD draws the frame's labels and then forgets them. The seconds are
    // the milliseconds rounded up, -1 (no time shown) for a negative time.
    struct CountdownLabel {
        std::int32_t seconds;
        std::int32_t x;
        std::int32_t y;
    };
    void AddCountdownLabel(std::int32_t ms, std::int32_t x, std::int32_t y);
    const std::vector<CountdownLabel>& CountdownLabels() const { return countdowns_; }
    static std::int32_t CountdownSeconds(std::int32_t ms);

    // An explosion's fireball (a sphere of the radius at the centre) seen
    // through the camera: inside its view the brightness is the charge
    // weight, times (2.5 / d)^1.5 beyond d = 2.5 m (d the distance from the
    // eye less the radius, at least 0); the flash level rises to it. The
    // HUD draws it and lets it fade by 0.992 per millisecond of real time.
    void FlashForExplosion(float chargeWeight, const Vector3& centre, float radius, Camera& camera);
    float FlashLevel() const { return flashLevel_; }
    void SetFlashLevel(float level) { flashLevel_ = level; }

    // ---- the battle frame ----
    // One pass of the battle's world objects (Battle::DrawScenePass).
    void DrawScene(int pass) override;
    // The battle frame; nothing of the world without a battle, a camera or
    // a map.
    void Draw() override;
    // The haze fog before the shadow-receiving pass: only in the hazy
    // weathers (cloud cover below 1 with a haze variant), thinning with the
    // eye's height over the ground; switched off at an effective range of
    // 20000 m. Other weathers leave the fog as it is.
    void PrepareScene() override;
    // The sun's light for the frame and whether sun shadows are drawn.
    void UpdateSkyLight();
    // The unit icon entries of the frame, one per icon element in the
    // battle's order whose raised anchor projects into the view.
    void CollectUnitIcons();
    const std::vector<UnitIconEntry>& UnitIcons() const { return unitIcons_; }
    // The frame's distance label (-1 none) at a window point.
    void SetDistanceLabel(std::int32_t metres, std::int32_t x, std::int32_t y);
    std::int32_t DistanceLabel() const { return distanceLabel_; }

    // ---- pointer events ----
    // Pointer events go to the camera controller first (its drags), then
    // become the pick handed to the battle host's PointerEvent.
    void MouseEvent(int code, int x, int y, int capture) override;
    // Appends the pick candidates, buildings only with the flag.
    using CandidateSource = std::function<void(bool withBuildings, std::vector<WorldObject*>& out)>;
    // The pick of a pointer event at view point (x, y) over the candidates
    // the source gives, and whether it is to be handed on (codes 0 to 4; a
    // release carries no point and no object). The cursor texts are reset
    // for every event that picks.
    bool PickAt(int code, int x, int y, const CandidateSource& candidates, ViewPick& pick);

    // Both cursor texts none, the cursor distance none.
    void ResetCursorText();
    // The cursor texts ("mousetext" lines, kNoCursorText none) and the
    // distance (m, negative none) shown beside the pointer until the next
    // picking event.
    void SetCursorText(std::uint32_t primary, std::uint32_t secondary, float distance);
    std::uint32_t PrimaryCursorText() const { return primaryCursorText_; }
    float CursorDistance() const { return cursorDistance_; }
    const std::string& CursorText(std::uint32_t line) const;
    std::int32_t HoverX() const { return hoverX_; }
    std::int32_t HoverY() const { return hoverY_; }

    // ---- the HUD (hud/GameViewHud.cpp) ----
    // The 2D layer over the frame, last in it, in this order: the box
    // selection's rectangle, the unit icon strip along the top, the compass
    // and the clock at the top right, the command tips, the message log,
    // the phase heading, the notice and the player message, the pause and
    // replay messages in the middle, the cursor texts, the distance and
    // countdown labels, the followed unit's message, the elevation or zoom
    // readout at the bottom right, the selected unit's soldiers at the
    // bottom left and the screen flash. The first form begins the view's 2D
    // set-up and paints with GL.
    void DrawHud();
    void DrawHud(HudPainter& painter);
    void DrawBoxSelection(HudPainter& painter);
    void DrawIconStrip(HudPainter& painter);
    void DrawCompass(HudPainter& painter);
    void DrawClock(HudPainter& painter);
    // Only while no player message shows: the pending command's two lines
    // of "game screen ui tips", pulsing.
    void DrawTips(HudPainter& painter);
    // Drops the lines added more than 45 s of real time ago, then draws the
    // newest line first, 15 pixels apart downward from the top left.
    void DrawMessageLog(HudPainter& painter);
    void DrawMiddleMessages(HudPainter& painter);
    void DrawCursorTexts(HudPainter& painter);
    void DrawCountdowns(HudPainter& painter);
    void DrawReadout(HudPainter& painter);
    void DrawSoldierList(HudPainter& painter);
    // The flash at alpha min(f^0.4 x 0.36, 1) for flash level f, none (and
    // the level 0) below 0.004; then f decays by 0.992 per real millisecond
    // of the last frame.
    void DrawFlash(HudPainter& painter);
    // While the notice budget and the player-message timer run.
    bool NoticeShown() const;
    bool PlayerMessageShown() const;

private:
    // The view's colour (to the haze colour) and depth cleared: the sky
    // draws over it, and without one the haze shows above the horizon.
    void ClearToHaze();

    // The members in the order the view keeps them.
    TimeBudget noticeBudget_;
    std::string notice_;
    GameTimer playerMessageTimer_;
    std::string playerMessage_;
    std::uint32_t primaryCursorText_ = kNoCursorText;
    std::uint32_t secondaryCursorText_ = kNoCursorText;
    float cursorDistance_ = -1.0f;
    float flashLevel_ = 0.0f;
    std::string cursorTexts_[kCursorTextCount];
    std::int32_t hoverX_ = 0;
    std::int32_t hoverY_ = 0;
    std::int32_t distanceLabel_ = -1;
    std::int32_t distanceLabelX_ = 0;
    std::int32_t distanceLabelY_ = 0;
    TexturedQuad compassBackground_;
    TexturedQuad compassArrows_;
    TexturedQuad sideTriangles_[2];
    std::vector<UnitIconEntry> unitIcons_;
    std::vector<CountdownLabel> countdowns_;
    std::deque<MessageLine> messageLog_;
    // The real and game times the notice and the message were shown.
    std::uint32_t noticeTime_ = 0;
    std::uint32_t playerMessageTime_ = 0;
};
