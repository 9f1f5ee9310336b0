/*
 * Draws the battle frame and turns pointer events into picks for the battle host. A frame applies
 * the camera shake, clears to the haze colour, sets the light, runs the scene passes, adds
 * overlays and icons, then undoes the shake and paints the HUD. The icon entries gathered during a
 * frame stay in place afterwards, because a left press is tested against them before the world is
 * searched. Notices, player messages, chat lines and the flash level are only stored here, with
 * their timers, until the HUD draws them. The battle, the environment and the host may each be
 * null, and the code tests for that before use.
 */
#include "hud/GameView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "app/ui/ScenePasses.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/SoundCues.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/Plane.h"
#include "gfx/Segment.h"
#include "gfx/ShadowRenderer.h"
#include "gfx/Sphere.h"
#include "hud/CameraController.h"
#include "hud/ChatLine.h"
#include "hud/GameViewPicking.h"
#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/ElevationGrid.h"
#include "map/LocationGrid.h"
#include "map/MapLocation.h"
#include "model/TransparentQueue.h"
#include "model/WorldObject.h"
#include "model/WorldObjectPicking.h"
#include "model/WorldObjectQuery.h"
#include "platform/Environment.h"
#include "platform/Stream.h"
#include "platform/StringTable.h"
#include "scene/Sky.h"
#include "soldier/Soldier.h"
#include "turns/MissionParameters.h"
#include "unit/FormationNode.h"
#include "unit/Team.h"
#include "unit/Unit.h"

namespace {

constexpr std::int32_t kNoticeMs = 1500;
constexpr std::int32_t kPlayerMessageMs = 15000;
// The shaken eye stays this far above the ground.
constexpr float kShakeClearance = 0.75f;
// A ray pick cuts the ground test this far in front of the candidate, so
// that a small rise just before it does not hide it.
constexpr float kPickStandOff = 20.0f;
// Keeps the shortened test from losing its length or turning backwards when the candidate is
// nearer than the stand-off: at 12 m, 12 - 20 = -8 is raised to 0.01.
constexpr float kShortestGroundTest = 0.01f;
// The height of the plane a pick that misses the terrain lands on.
constexpr float kTerrainDefaultHeight = ElevationSample::kDefaultElevation * 0.1f;
// Haze density: exp(a R) x b x the far distance.
constexpr float kHazeDensityExponent = -0.00103f;
// A range R of 1000 gives exp(-1.03), about 0.357, so the density is about 3.9e-7 times the far
// distance.
constexpr float kHazeDensityScale = 0.00000108f;
// The fixed sun while the battle has no sky: high in the south-west.
constexpr float kFixedSunAmbient = 0.35f;
constexpr float kFixedSunColour = 0.65f;
constexpr float kFixedSunDirection[3] = {3000.0f, 6000.0f, 5000.0f};
// Sun shadows are wanted (the options keep no switch for them yet).
constexpr bool kShadowsWanted = true;
// Picking by segment tests instead of the selection buffer.
constexpr std::int32_t kRayPickMode = 1;

// Null without a battle, so a caller that gets a camera may use gBattle without testing it again.
Camera* BattleCamera() { return gBattle != nullptr ? gBattle->camera : nullptr; }

float GroundUnderEye(const Camera& camera) {
    return gBattle != nullptr ? gBattle->GroundHeightUnder(camera.eye.x, camera.eye.y) : 0.0f;
}

// Without a host the mode is 0, which the tests below take as no command pending.
std::int32_t HostCommandMode() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->CommandMode() : 0;
}

// A command (modes 1 to 5) waits for its target.
bool InCommandMode(std::int32_t mode) { return mode >= 1 && mode <= 5; }
// The event needs the ground under the pointer: any but a move, and a move
// while a mode other than box selection is pending.
bool NeedsGroundPoint(std::int32_t mode, std::int32_t code) {
    return (mode != 0 && mode != kBoxSelectionCommandMode) || code != Widget::kMove;
}

// The sides of the wall location under the hit point, for the selected own
// unit; false when the location has no partner or is a storey.
bool WallSidesAt(const Vector3& hit, WallSides& out) {
    BattleHost* host = GetBattleHost();
    Unit* unit = host != nullptr ? host->SelectedOwnUnit() : nullptr;
    if (unit == nullptr || gBattle == nullptr || gBattle->map == nullptr) return false;
    LocationGrid& grid = gBattle->map->locationGrid;
    // Adding 0.5 before the truncating cast picks the nearest grid point for positive coordinates:
    // 12.4 becomes 12 and 12.6 becomes 13.
    const MapLocation* location =
        grid.At(static_cast<std::int32_t>(hit.x + 0.5f), static_cast<std::int32_t>(hit.y + 0.5f));
    if (location == nullptr || !location->HasPartner()) return false;
    const MapLocation* partner = grid.AtIndex(location->partner);
    // The sides are filled in only after this test, so on false the caller must not use the
    // result.
    if (partner == nullptr || !unit->GetCentre(out.unitCentre)) return false;
    location->GroundPoint(out.first, nullptr);
    partner->GroundPoint(out.second, nullptr);
    return true;
}

}  // namespace

GameView::GameView(Widget* parent, int x, int y, int width, int height)
    : Widget(parent, x, y, width, height, true, false, false) {
    // Both timers start with a length of 1, so that neither holds a message open when the view is
    // new.
    noticeBudget_.Start(1);
    playerMessageTimer_.Start(1);
    compassBackground_.Load(82, 82, "compass background", true);
    compassArrows_.Load(52, 52, "compass arrows", true);
    sideTriangles_[0].Load(16, 16, "blue triangle", true);
    sideTriangles_[1].Load(16, 16, "red triangle", true);
    // The texts are looked up once, here. Without an environment they stay empty strings.
    for (int line = 0; line < kCursorTextCount; ++line) {
        if (gEnvironment != nullptr) cursorTexts_[line] = gEnvironment->Strings().Lookup("mousetext", line);
    }
    ResetCursorText();
}

GameView::~GameView() {
    if (gEnvironment != nullptr) {
        TextureCache& textures = gEnvironment->Textures();
        for (TexturedQuad& triangle : sideTriangles_) triangle.texture.Release(textures);
        compassBackground_.texture.Release(textures);
        compassArrows_.texture.Release(textures);
        gEnvironment->Shadows().Recreate();
    }
}

void GameView::ResetCursorText() {
    primaryCursorText_ = kNoCursorText;
    secondaryCursorText_ = kNoCursorText;
    cursorDistance_ = -1.0f;
}

void GameView::SetCursorText(std::uint32_t primary, std::uint32_t secondary, float distance) {
    primaryCursorText_ = primary;
    secondaryCursorText_ = secondary;
    cursorDistance_ = distance;
}

const std::string& GameView::CursorText(std::uint32_t line) const {
    static const std::string kNone;
    return line < static_cast<std::uint32_t>(kCursorTextCount) ? cursorTexts_[line] : kNone;
}

void GameView::ShowNotice(const std::string& text) {
    notice_ = text;
    noticeBudget_.Start(kNoticeMs);
    noticeTime_ = gEnvironment != nullptr ? gEnvironment->RealTime() : 0;
    Invalidate();
}

void GameView::ShowPlayerMessage(const std::string& text) {
    playerMessage_ = text;
    playerMessageTimer_.Start(kPlayerMessageMs);
    playerMessageTime_ = gEnvironment != nullptr ? gEnvironment->GameTime() : 0;
    Invalidate();
}

void GameView::ShowObjectiveMessage(const Soldier* soldier, const std::string& objective) {
    if (soldier == nullptr) return;
    const Unit* unit = soldier->CommandingUnit();
    if (unit == nullptr) unit = soldier->team;
    const FormationNode* node = unit != nullptr ? unit->formationNode : nullptr;
    if (node == nullptr) return;
    std::string text;
    node->GetName(text, 3);
    if (node->parent != nullptr) {
        std::string parentName;
        node->parent->GetName(parentName, 3);
        text += ", " + parentName;
    }
    const std::string& reached =
        gEnvironment != nullptr ? gEnvironment->Strings().Lookup("gamescreenplayermessages", 17) : std::string();
    ShowPlayerMessage(text + " " + reached + " " + objective);
}

void GameView::FlashForExplosion(float chargeWeight, const Vector3& centre, float radius, Camera& camera) {
    // The frustum planes are taken from the camera only when they are out of date; the sphere test
    // below relies on them.
    if (!camera.frustumValid) camera.ExtractFrustum();
    if (camera.ClassifySphere(Sphere{centre, radius}) == 0) return;
    // An eye inside the fireball gets distance 0 and so the full charge weight. The test below
    // also keeps that 0 out of the division.
    const float d = std::max((camera.eye - centre).Length() - radius, 0.0f);
    float brightness = chargeWeight;
    // At d = 10 the factor is (2.5 / 10)^1.5 = 0.125, so a charge weight of 8 gives a brightness
    // of 1.
    if (d > 2.5f) brightness *= std::pow(2.5f / d, 1.5f);
    // The stronger flash wins and flashes are not added up, so a weak explosion cannot cut short
    // the fading of a strong one.
    if (flashLevel_ < brightness) flashLevel_ = brightness;
}

void GameView::AddChatText(bool fromPeer, const std::string& text) {
    // All lines of one text share this time, so they reach the log's age limit together.
    const std::uint32_t now = gEnvironment != nullptr ? gEnvironment->RealTime() : 0;
    std::vector<std::string> lines;
    std::string rest = text.substr(0, ChatLine::kMaxCharacters);
    while (!rest.empty()) {
        std::size_t take = rest.size();
        if (rest.size() > kLogLineLength) {
            take = kLogLineLength;
            // Searches backwards from index 29 for the last place to break. With a blank at index
            // 24 the line takes 25 characters; with no break found, the text is cut hard at 30.
            // Either way at least one character is taken, so the loop ends.
            for (std::size_t p = kLogLineLength - 1; p >= 1; --p) {
                if (rest[p] == ' ' || rest[p] == '-') {
                    take = p + 1;  // the break stays at the end of the line
                    break;
                }
            }
        }
        // The leading blank is added after the cut, so it does not count towards the length that
        // was measured.
        lines.push_back((lines.empty() ? "" : " ") + rest.substr(0, take));
        rest.erase(0, take);
    }
    // Each push goes to the front, so the lines are added last to first: for A, B, C the pushes
    // are C, B, A and the log then reads A, B, C from its front.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        messageLog_.push_front(MessageLine{fromPeer, now, *line});
    }
    while (messageLog_.size() > kMostLogLines) messageLog_.pop_back();
    // The sound depends only on the sender, so an empty text from the peer adds no line but is
    // still heard.
    if (fromPeer) PlayMusic(kChatSquawk, 1.0f);
    Invalidate();
}

void GameView::AddChatMessage(bool fromPeer, Stream& stream) {
    std::string text;
    if (!stream.ReadString(text)) return;
    AddChatText(fromPeer, text);
}

void GameView::AddCountdownLabel(std::int32_t ms, std::int32_t x, std::int32_t y) {
    countdowns_.push_back({CountdownSeconds(ms), x, y});
}

// 0 gives 0, 1 gives 1, 1000 gives 1 and 1001 gives 2, so a label reaches 0 only when no time is
// left.
std::int32_t GameView::CountdownSeconds(std::int32_t ms) {
    if (ms < 0) return -1;
    // In 64 bits, so that the rounding cannot overflow.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(ms) + 999) / 1000);
}

// ---- the battle frame ----

void GameView::DrawScene(int pass) {
    if (gBattle != nullptr) gBattle->DrawScenePass(pass, this);
}

void GameView::SetDistanceLabel(std::int32_t metres, std::int32_t x, std::int32_t y) {
    distanceLabel_ = metres;
    distanceLabelX_ = x;
    distanceLabelY_ = y;
}

void GameView::ClearToHaze() {
    // Runs from 0.25 at no daylight to 1 at full daylight. PrepareScene dims the fog colour by the
    // same formula; change both together, or fogged terrain and the cleared background will differ
    // in colour.
    const float k = (gBattle != nullptr ? gBattle->DaylightLevel() : 1.0f) * 0.75f + 0.25f;
    // glClear ignores the viewport, so without the scissor box it would wipe the whole window and
    // not just this view.
    glEnable(GL_SCISSOR_TEST);
    glScissor(X(), Y(), Width(), Height());
    glClearColor(kHazeColour[0] * k, kHazeColour[1] * k, kHazeColour[2] * k, 1.0f);
    // glClear leaves the depth buffer alone while depth writes are off, so they are switched on
    // first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void GameView::UpdateSkyLight() {
    Camera* camera = BattleCamera();
    if (camera == nullptr) return;
    camera->ApplyProjection(false);
    // Stays false under the fixed sun, so a battle without a sky still wants its shadows.
    bool tooDark = false;
    if (gBattle->sky != nullptr) {
        tooDark = gBattle->sky->UpdateSunlight(gMissionParameters.CloudCover());
    } else if (gEnvironment != nullptr) {
        // No sky yet to light the world: a fixed daylight sun.
        LightSet& lights = gEnvironment->Lights();
        lights.SetAmbient(kFixedSunAmbient, kFixedSunAmbient, kFixedSunAmbient);
        lights.SetColour(0, kFixedSunColour, kFixedSunColour, kFixedSunColour);
        lights.SetPosition(0, kFixedSunDirection[0], kFixedSunDirection[1], kFixedSunDirection[2], false);
        lights.ApplyPosition(0);
        lights.Enable(true, 1);
    }
    // Draw reads this right after the call to choose the shadow mode, so the light has to be
    // updated before the scene passes.
    gBattle->sunShadows = kShadowsWanted && !tooDark;
}

void GameView::PrepareScene() {
    Camera* camera = BattleCamera();
    if (camera == nullptr) return;
    std::int32_t haze = 0;
    const float cover = gMissionParameters.CloudCover(&haze);
    // The negated comparison also leaves when the cover is not a number.
    if (!(cover < 1.0f) || haze == 0) return;
    const float k = gBattle->DaylightLevel() * 0.75f + 0.25f;
    const float colour[3] = {kHazeColour[0] * k, kHazeColour[1] * k, kHazeColour[2] * k};
    // An eye below the ground counts as standing on it, so the range never falls below the
    // mission's visibility.
    const float e = std::max(0.0f, (camera->eye.z - GroundUnderEye(*camera)) / kHazeEyeHeightScale);
    // An eye 200 above the ground gives e = 0.5 and a factor of 0.5 x 10 + 1 = 6. A visibility of
    // 3000 then becomes 18000 and keeps the fog, while 4000 becomes 24000 and switches it off.
    const float range = (e * kHazeRangeFactor + 1.0f) * gMissionParameters.VisibilityRange();
    if (range >= kHazeLimit) {
        DisableFog();
        return;
    }
    EnableFog(colour, std::exp(kHazeDensityExponent * range) * kHazeDensityScale * camera->farDistance, false);
}

void GameView::CollectUnitIcons() {
    // The entries are kept until the next frame collects again, and PickAt indexes this same list
    // for a left press, so a click is matched with the icons as last drawn.
    unitIcons_.clear();
    Camera* camera = BattleCamera();
    if (camera == nullptr) return;
    Battle::ForceElementSet elements;
    gBattle->CollectIconElements(elements);
    const float zoom = CameraSpeedFactor();
    for (ForceElement* element : elements) {
        Vector3 p;
        if (!element->GetPosition(p)) continue;
        // Inside a building the anchor is lifted at least to the building's height, so the icon is
        // not placed down among its floors.
        if (Building* building = gBattle->BuildingAt(p, true)) {
            p.z = std::max(p.z, building->Height(true, false));
        }
        // Measured before the icon's own raise. The raise uses this distance divided by the zoom,
        // the icon's size the plain distance.
        const float d = (p - camera->eye).Length();
        p.z += UnitIconRaise(d / zoom, element->GetVehicle() != nullptr);
        const std::int32_t size = UnitIconSize(d);
        std::int32_t x = 0, y = 0;
        if (!camera->ProjectToScreen(static_cast<float>(Width()), static_cast<float>(Height()), p, x, y, true)) {
            continue;
        }
        // Only the clamped x is stored; the projected y serves no further purpose once the anchor
        // is known to lie in the view.
        unitIcons_.push_back(UnitIconEntry{element, p, ClampIconX(x, size, Width()), size});
    }
}

void GameView::Draw() {
    // The label lasts one frame: it has to be set again while the frame is drawn, or the HUD finds
    // none.
    distanceLabel_ = -1;
    Camera* camera = BattleCamera();
    if (camera != nullptr && gBattle->map != nullptr) {
        Battle& battle = *gBattle;
        // The shake comes before the clip planes, the passes and the icon projection so that all
        // of them use the same eye. It is undone at the end of the frame, so picking between
        // frames works with the unshaken camera.
        const bool shaken = battle.cameraShake.Apply(*camera, GroundUnderEye(*camera) + kShakeClearance);
        battle.UpdateClipPlanes();
        battle.ResetOverlayPools();
        ClearToHaze();
        UpdateSkyLight();
        battle.shadowsActive =
            gEnvironment != nullptr && SceneShadowMode(battle.sunShadows, gEnvironment->Shadows().RenderTarget()) != 0;
        DrawScenePasses(*this, battle.sunShadows, *camera, battle.sky.get(), battle.map);
        battle.QueueOverlayObjects(this);
        DrawTransparentObjects();
        // Has to run before the icons and the HUD strip are drawn, and while the shaken eye is
        // still in place, so that the icons match the world behind them.
        CollectUnitIcons();
        if (gEnvironment != nullptr) gEnvironment->Lights().Enable(false);
        battle.DrawUnitOverlays(this);
        battle.DrawUnitIcons(unitIcons_);
        // Runs a second time for the overlays and icons, now with the lights off; the call further
        // up runs while the scene's lighting is still on.
        DrawTransparentObjects();
        battle.DrawGroundDecals(this);
        if (gEnvironment != nullptr) gEnvironment->SetLensFlareView(this, battle.sky.get());
        if (shaken) battle.cameraShake.Restore();
        // The flag holds only during the world's drawing, so nothing outside the frame takes
        // shadows to be active.
        battle.shadowsActive = false;
    }
    // Outside the test above, so the HUD appears even when there is no world to draw.
    DrawHud();
}

// ---- pointer events ----

bool GameView::PickAt(int code, int x, int y, const CandidateSource& candidates, ViewPick& pick) {
    const std::int32_t mode = HostCommandMode();
    BattleHost* host = GetBattleHost();
    if (mode == kBoxSelectionCommandMode && host != nullptr) host->UpdateBoxSelect(x, y);
    pick = ViewPick{};
    pick.code = code;
    pick.x = x;
    pick.y = y;
    pick.shift = gEnvironment != nullptr && gEnvironment->Shift();
    pick.ctrl = gEnvironment != nullptr && gEnvironment->Ctrl();
    // Of the codes outside the picking range only the left release is handed on, carrying just its
    // position and the key states.
    if (code < kMove || code > kLeftDoubleClick) return code == kLeftRelease;
    hoverX_ = x;
    hoverY_ = y;
    // A plain move stops here, which spares the search through the world's objects on every
    // pointer movement.
    if (code == kMove && !InCommandMode(mode)) {
        ResetCursorText();
        return true;
    }

    Camera* camera = BattleCamera();
    WorldObject* candidate = nullptr;
    Vector3 candidatePoint{};
    bool groundHit = false;
    Vector3 groundPoint{};
    Segment segment;
    bool picked = false;
    if (code == kLeftPress) {
        const std::int32_t strip = StripPickIndex(unitIcons_, x, y, Height());
        if (strip >= 0) {
            // An element without a lead soldier (a minefield, an IED, a
            // crewless vehicle) is picked in the world instead.
            if (Soldier* lead = unitIcons_[static_cast<std::size_t>(strip)].element->GetLeadSoldier()) {
                candidate = lead;
                candidatePoint = lead->position;
                picked = true;
            }
        }
    }
    bool picking = false;
    // A hit on the icon strip needs no search in the world. The segment then stays unset, which is
    // why the fallback at the end asks whether picking ran.
    if (code != kLeave && !picked && camera != nullptr) {
        picking = true;
        const bool rayPicking = gBattle->viewSettings.pickMode == kRayPickMode;
        // A global flag that covers gathering the candidates as well as testing them. A return
        // added before it is cleared would leave it set for the next frame.
        gPicking = true;
        std::vector<WorldObject*> list;
        candidates(true, list);
        candidate = PickWorldObject(*this, !rayPicking, x, y, *camera, list, &segment, &candidatePoint);
        const bool repeated = AnswersQuery(candidate, kQueryBuilding) || AnswersQuery(candidate, kQueryEmptyMapObject);
        // A building hides what stands inside it from the ray, so a second ray is cast without the
        // buildings.
        if (rayPicking && repeated) {
            std::vector<WorldObject*> withoutBuildings;
            candidates(false, withoutBuildings);
            Segment secondSegment;
            Vector3 secondPoint{};
            WorldObject* second =
                PickWorldObject(*this, false, x, y, *camera, withoutBuildings, &secondSegment, &secondPoint);
            if (second != nullptr && !AnswersQuery(second, kQueryWall)) {
                // A soldier in a house is first picked as the house; the second ray finds him, and
                // he replaces it because his point lies within its outline. Something standing
                // behind the house fails this test, and the house stays picked. The query comes
                // first because the cast is valid only for a building.
                const bool inside =
                    AnswersQuery(candidate, kQueryBuilding) &&
                    static_cast<Building*>(candidate)->ContainsPoint(secondPoint.x, secondPoint.y, true);
                if (AnswersQuery(second, kQueryPathSegment) || inside) {
                    candidate = second;
                    candidatePoint = secondPoint;
                }
            }
        }
        gPicking = false;
        camera->ApplyProjection(true);
        if (NeedsGroundPoint(mode, code) && gBattle->map != nullptr) {
            Segment ground = segment;
            // The ground test is cut short at the candidate, so a ground hit means terrain in
            // front of it. With a segment 500 long and a candidate at 120, a ray pick tests the
            // first 100 by scaling the delta by 0.2. The selection-buffer pick takes no stand-off
            // and tests all 120.
            if (candidate != nullptr) {
                const float length = segment.delta.Length();
                float cut = (candidatePoint - segment.start).Length();
                if (rayPicking) cut = std::max(cut - kPickStandOff, kShortestGroundTest);
                if (length > 0.0f) ground.delta = segment.delta * (cut / length);
            }
            groundHit = gBattle->map->IntersectSegment(ground, groundPoint, false);
        }
    }

    PickInputs in;
    in.candidate = candidate;
    in.candidatePoint = candidatePoint;
    in.groundHit = groundHit;
    in.groundPoint = groundPoint;
    if (camera != nullptr) in.eye = camera->eye;
    if (gBattle != nullptr && gBattle->map != nullptr) {
        in.terrainWidth = gBattle->map->width;
        in.terrainHeight = gBattle->map->height;
    }
    // Resolved without wall sides first, because finding them needs the hit point this call
    // produces. Only a wall with a partner is then resolved again with both sides.
    bool hit = ResolvePickHit(in, nullptr, pick);
    WallSides walls;
    if (hit && AnswersQuery(candidate, kQueryWall) && WallSidesAt(pick.hitPoint, walls)) {
        hit = ResolvePickHit(in, &walls, pick);
    }
    if (!hit && picking) {
        Plane plane;
        // The level plane z = kTerrainDefaultHeight, so that a pointer beyond the terrain's edge
        // can still give a ground point. Looking above the horizon the segment may miss it, and
        // hasGround stays false.
        plane.Set(Vector3(0.0f, 0.0f, 1.0f), -kTerrainDefaultHeight);
        pick.hasGround = plane.IntersectSegment(segment, pick.groundPoint);
    }
    // Cleared before the pick is handed on, so texts the host sets in answer to this event are not
    // wiped.
    ResetCursorText();
    return true;
}

void GameView::MouseEvent(int code, int x, int y, int) {
    // The controller measures drags in screen pixels.
    if (gCameraController != nullptr) gCameraController->MouseEvent(code, X() + x, Y() + y);
    if (gBattle == nullptr) return;
    ViewPick pick;
    const bool handOn = PickAt(code, x, y, [](bool withBuildings, std::vector<WorldObject*>& out) {
        gBattle->CollectPickCandidates(withBuildings, out);
    }, pick);
    BattleHost* host = GetBattleHost();
    if (handOn && host != nullptr) host->PointerEvent(pick);
}
