/*
 * Builds the sky's shells, textures and display lists and draws them from far to near. The
 * constructor computes the shells first, because the dome derives from the high layer and the
 * lists are compiled from the shells. Draw takes its colours and brightness from the last light
 * update, switches to the sky camera and leaves with the caller's camera applied. A list slot of 0
 * means nothing to draw, and SetList is the one place that replaces a slot's list.
 * DrawHorizonDepth reuses the camera and the sun's hidden state that earlier calls left behind.
 */
#include "scene/Sky.h"

#include <algorithm>
#include <cmath>

#include "gfx/TextureCache.h"
#include "map/Terrain.h"
#include "model/Sprite.h"
#include "scene/SkyOutput.h"

const SkyHazeLevel kSkyHazeLevels[kSkyHazeLevelCount] = {
    {"worldbox sky", false, 0.6f, 0},
    {"worldbox sky haze", false, 0.9f, 1},
    {"worldbox sky thick haze", true, 1.0f, 2},
};

// The order of the steps matters: the moon's axis and texture come from the positions that
// PlaceSunAndMoon sets, and PlaceMoon and PlaceSun need the sprites to exist. The output is held
// by reference, so a given one must outlive the sky, whose destructor still uses it.
Sky::Sky(std::int32_t year, std::int32_t month, std::int32_t day, float startHour, float latitudeDegrees,
         std::int32_t hazeLevel, const Terrain* terrain, float mapExtent, float margin, float baseLevel,
         float eyeHeight, float lowLayerRatio, SkyOutput* output)
    : out_(output != nullptr ? *output : GlSkyOutput()) {
    // 1. Date, place and the map centre.
    year_ = year;
    month_ = month;
    day_ = day;
    startHour_ = startHour;
    clockBaseHour_ = startHour;
    latitude_ = latitudeDegrees * kSkyDegreesToRadians;
    // The level indexes kSkyHazeLevels without a further check, so it is held in range here: 5
    // becomes 2 and -1 becomes 0.
    hazeLevel_ = std::clamp(hazeLevel, 0, kSkyHazeLevelCount - 1);
    float border = 0.0f;
    if (terrain != nullptr) {
        centreX_ = terrain->width * 0.5f;
        centreY_ = terrain->height * 0.5f;
        // The border is blocks x cells per block x cell size, which gives a length in the
        // terrain's own unit; without a terrain it stays 0 and the layers reach only by the
        // margin.
        border = static_cast<float>(terrain->borderBlocks * Terrain::kCellsPerBlock) * terrain->cell;
    }
    // 2. The camera, lists, textures and scrolls start empty (members).
    // 3. The shells.
    const float halfExtent = mapExtent * 0.5f;
    const float reach = border + margin;
    highShell_.InitLayer(halfExtent, reach, baseLevel, eyeHeight, kHighLayerAltitude, kEarthRadius);
    lowShell_.InitLayer(halfExtent, reach, baseLevel, eyeHeight, lowLayerRatio * kHighLayerAltitude, kEarthRadius);
    // The dome is derived from the high layer, so that shell must be initialised first.
    domeShell_.InitDome(highShell_);
    // 4. Where the bodies stand.
    PlaceSunAndMoon();
    // 5. The dome.
    BuildDome();
    // 6. The bodies.
    starsBuilt_ = false;
    CreateSun();
    CreateMoon();
    // 7. The sun's lens flares.
    out_.LoadLensFlares(true);
    // 8. The bodies placed for the start, nothing drawn.
    const Quaternion q = CurrentRotation();
    // The true flags make both calls set position and bounds only. PlaceSun then returns before it
    // can mark the sun hidden for lack of a camera.
    PlaceMoon(q, true);
    PlaceSun(q, true);
    // 9. The first light.
    UpdateSunlight(0.0f);
}

Sky::~Sky() {
    sun_.reset();
    moon_.reset();
    out_.LoadLensFlares(false);
    out_.ReleaseTexture(groundTexture_);
    out_.ReleaseTexture(horizonWest_);
    out_.ReleaseTexture(horizonEast_);
    out_.ReleaseTexture(horizonSouth_);
    out_.ReleaseTexture(horizonNorth_);
    lowScroll_ = TextureScroll{};
    out_.ReleaseTexture(lowTexture_);
    highScroll_ = TextureScroll{};
    out_.ReleaseTexture(highTexture_);
    if (planetList_ != 0) out_.DeleteList(planetList_);
    planetList_ = 0;
    out_.ReleaseTexture(domeTexture_);
    for (std::int32_t g = 0; g < kStarGroups; ++g) {
        if (faintStars_[g] != 0) out_.DeleteList(faintStars_[g]);
        if (brightStars_[g] != 0) out_.DeleteList(brightStars_[g]);
    }
    // Setting a slot to 0 deletes the list it holds and does nothing for an empty slot.
    for (std::int32_t slot = 0; slot < kListSlotCount; ++slot) SetList(static_cast<ListSlot>(slot), 0);
}

// The slot owns its list. The old one is deleted before the new name is stored, so the list passed
// in must be a fresh one, not the one already held.
void Sky::SetList(ListSlot slot, std::uint32_t list) {
    if (lists_[slot] != 0) out_.DeleteList(lists_[slot]);
    lists_[slot] = list;
}

void Sky::BuildDome() {
    out_.LoadTexture(domeTexture_, kSkyHazeLevels[hazeLevel_].domeTexture, kTextureGeneratedMipmaps,
                     kWrapMirroredRepeat, kWrapClampToEdge);
    // The dome is drawn as its texture is, with no alpha states.
    if (domeTexture_.texture == 0) return;
    // Without a texture the slot stays 0, and Draw leaves the dome out.
    SetList(kDomeList, out_.CompileShell(domeShell_, kShellDome, 0.0f, domeTexture_, false, centreX_, centreY_));
}

void Sky::BuildShellList(ListSlot slot, std::int32_t kind, const SkyShell& shell, const TextureRef& texture,
                         float p) {
    if (texture.texture == 0) return;
    SetList(slot, out_.CompileShell(shell, kind, p, texture, true, centreX_, centreY_));
}

void Sky::SetGroundTexture(const std::string& name) {
    out_.LoadTexture(groundTexture_, name, kTextureGeneratedMipmaps, kWrapRepeat, kWrapRepeat);
}

void Sky::SetHorizonTextures(const std::string& baseName, float verticalScale) {
    out_.LoadTexture(horizonNorth_, baseName + " north", kTextureGeneratedMipmaps, kWrapRepeat, kWrapClampToEdge);
    out_.LoadTexture(horizonSouth_, baseName + " south", kTextureGeneratedMipmaps, kWrapRepeat, kWrapClampToEdge);
    out_.LoadTexture(horizonEast_, baseName + " east", kTextureGeneratedMipmaps, kWrapRepeat, kWrapClampToEdge);
    out_.LoadTexture(horizonWest_, baseName + " west", kTextureGeneratedMipmaps, kWrapRepeat, kWrapClampToEdge);
    // The shells take the reciprocal: a vertical scale of 0.5 gives 2, so the texture is used up
    // at half the band's height. A scale of 0 gives 0 instead of a division by zero.
    horizonScale_ = verticalScale != 0.0f ? 1.0f / verticalScale : 0.0f;
    BuildShellList(kHorizonEastList, kShellHorizonEast, domeShell_, horizonEast_, horizonScale_);
    BuildShellList(kHorizonNorthList, kShellHorizonNorth, domeShell_, horizonNorth_, horizonScale_);
    BuildShellList(kHorizonWestList, kShellHorizonWest, domeShell_, horizonWest_, horizonScale_);
    BuildShellList(kHorizonSouthList, kShellHorizonSouth, domeShell_, horizonSouth_, horizonScale_);
}

void Sky::ApplySkyCamera(Camera& camera) {
    // The cast assigns only the Camera part and leaves alone whatever PerspectiveCamera adds to
    // it.
    static_cast<Camera&>(skyCamera_) = camera;
    const float far = kSkyFarShare * highShell_.radius;
    // The copy brings the main camera's planes and its valid flag along, so a changed distance
    // must clear the flag, or the old frustum would still count as valid.
    if (skyCamera_.nearDistance != kSkyNear) {
        skyCamera_.nearDistance = kSkyNear;
        skyCamera_.frustumValid = 0;
    }
    if (skyCamera_.farDistance != far) {
        skyCamera_.farDistance = far;
        skyCamera_.frustumValid = 0;
    }
    out_.ApplyCamera(skyCamera_, true);
}

// The callers test the east panel's list first and let it stand for all four.
void Sky::CallHorizonLists() {
    out_.CallList(lists_[kHorizonEastList]);
    out_.CallList(lists_[kHorizonNorthList]);
    out_.CallList(lists_[kHorizonWestList]);
    out_.CallList(lists_[kHorizonSouthList]);
}

void Sky::Draw(Camera& camera) {
    // 1. The sky's own camera and state.
    out_.BeginSkyDraw();
    ApplySkyCamera(camera);
    // 2. The dome in the sky colour, unless a layer hides it.
    const bool highOpaque = IsOpaqueLayer(highTexture_);
    const bool lowOpaque = IsOpaqueLayer(lowTexture_);
    // An opaque cloud layer would paint over the whole dome, so the dome is skipped. The colour is
    // the one the last UpdateSunlight left.
    if (!highOpaque && !lowOpaque) {
        out_.SetColour(skyColour_[0], skyColour_[1], skyColour_[2]);
        if (lists_[kDomeList] != 0) out_.CallList(lists_[kDomeList]);
    }
    // 3. Stars, planets, moon and sun.
    UpdateBodies(highOpaque || lowOpaque);
    // 4. The cloud layers, grey by the daylight (at least the night floor).
    const float cloudGrey = std::max(brightness_, cloudNightFloor_);
    // With a brightness of 0.05 and a night floor of 0.1 the clouds are drawn at grey 0.1, so they
    // do not sink into black before the floor does.
    out_.SetColour(cloudGrey, cloudGrey, cloudGrey);
    out_.PushTextureMatrix();
    // An opaque low layer lies in front of the high one, which would not be seen.
    if (!lowOpaque) DrawCloudLayer(kHighCloudList, highTexture_, highScroll_);
    DrawCloudLayer(kLowCloudList, lowTexture_, lowScroll_);
    // Restored so that the layers' scroll offsets do not shift the textures drawn afterwards.
    out_.PopTextureMatrix();
    // 5. The horizon panels.
    out_.SetColour(brightness_, brightness_, brightness_);
    if (lists_[kHorizonEastList] != 0) CallHorizonLists();
    // 6. The world's state and camera again.
    out_.EndSkyDraw();
    out_.ApplyCamera(camera, false);
}

float Sky::GroundPlaneHeight() const {
    // The angle is counted from the zenith: 18 rings of 5 degrees would reach 90 degrees and
    // height 0, and a larger sum puts the rim below the eye's level.
    return domeShell_.radius * std::cos(static_cast<float>(domeShell_.ringCount) * domeShell_.ringStep);
}

void Sky::DrawGroundPlane(Camera& camera) {
    if (groundTexture_.texture == 0) return;
    ApplySkyCamera(camera);
    out_.DrawGroundQuad(groundTexture_, GroundPlaneHeight(), kGroundHalfSide);
    out_.ApplyCamera(camera, false);
}

void Sky::DrawHorizonDepth() {
    // PlaceSun can mark the sun hidden during Draw, so this belongs after Draw in a frame.
    if (sunHidden_ != 0 || lists_[kHorizonEastList] == 0) return;
    Camera* current = out_.CurrentCamera();
    out_.BeginDepthOnly();
    out_.ApplyCamera(skyCamera_, true);
    CallHorizonLists();
    // The camera in force before is put back, unless there was none or it was the sky camera
    // itself.
    if (current != nullptr && current != &skyCamera_) out_.ApplyCamera(*current, true);
    out_.EndDepthOnly();
}
