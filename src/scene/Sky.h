#pragma once
// The battle's sky: one object per battle, made by the battle's set-up from
// the mission's date, start time, latitude and weather and deleted with the
// battle. It holds what lies above and around the battlefield beyond the
// map: the dome textured by haze level, up to two scrolling cloud layers,
// the four horizon panels in the dome's lowest band, a textured ground plane
// reaching far beyond the map's edge, the sun and the moon, and the light
// they give the scene. It draws itself at the start of each 3D frame with a
// camera of its own (the main camera's copy with planes that reach the
// clouds), before the world, and answers the battle's light level.
//
// The shells are computed once here; their display lists are compiled when
// the dome and the layers' textures are set (SkyClouds.cpp holds the cloud
// layers). Where the sun, the moon and the planets stand for the date, hour
// and latitude and how the sky turns with the clock is SkyPositions.cpp;
// the sun and moon sprites, the lens flare's sources and the stars are
// SkyBodies.cpp; the light they give is SkyDaylight.cpp.
//
// Everything reaches GL through a SkyOutput (the GL form unless a test gives
// a recorder). A slot that was never loaded has no texture name and is left
// out: a cloud layer without one is not drawn and is never opaque, the
// horizon needs its east panel's list and the ground plane its texture.
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/SceneLayers.h"
#include "gfx/Camera.h"
#include "gfx/Quaternion.h"
#include "gfx/TextureRef.h"
#include "gfx/TextureScroll.h"
#include "platform/Vector3.h"
#include "scene/SkyPositions.h"
#include "scene/SkyShell.h"

class SkyOutput;
class Sprite;
class Terrain;

// One row per haze level (0 clear, 1 haze, 2 thick haze): the dome's
// texture, whether the haze hides the stars, planets and moon (the sun's
// flares remain), and the red of the full-day sky colour with the curve the
// daylight follows towards it.
struct SkyHazeLevel {
    const char* domeTexture;
    bool hidesStars;
    float fullDayRed;
    std::int32_t redCurve;
};
inline constexpr std::int32_t kSkyHazeLevelCount = 3;
extern const SkyHazeLevel kSkyHazeLevels[kSkyHazeLevelCount];

// ---- daylight (SkyDaylight.cpp) ----
// The light fraction of a body at elevation e (radians): 0 at or below the
// horizon, rising linearly over the first 10 degrees, 1 above.
float ElevationLight(float e);
// Cloud cover c (0 clear to 1 overcast) dims a light fraction: below 0.3 by
// 1 / (1 + 2c), otherwise by 0.2c; nothing without cover.
void ApplyCloudCover(float c, float& v);
// How far (degrees) the light of a body e degrees up is raised, so that
// low light still falls onto the ground: with depth clamping 5 - 0.5e below
// 10 degrees, else 10 - 0.66667e below 15; 0 otherwise and below the
// horizon.
float LightRaiseDegrees(float eDegrees, bool depthClamp);

// ---- the bodies (SkyBodies.cpp) ----
// The moon's texture for the phase (0 full to 1 new): "worldbox moon" and
// two digits, 00 full up to 07.
std::string MoonTextureName(float phase);
// A point of magnitude x 100 mh: its brightness (1 at magnitude 4.20) and
// point size (above 1 only for points brighter than that).
float SkyPointBrightness(std::int32_t mh);
float SkyPointSize(std::int32_t mh);

class Sky : public SceneSky {
public:
    // The display-list slots.
    enum ListSlot : std::int32_t {
        kDomeList = 0,
        kHighCloudList = 1,
        kLowCloudList = 2,
        kHorizonEastList = 3,
        kHorizonNorthList = 4,
        kHorizonWestList = 5,
        kHorizonSouthList = 6,
        kListSlotCount = 7,
    };
    // The layers' altitude over the ground (the low one's is its share).
    static constexpr float kHighLayerAltitude = 15000.0f;
    static constexpr float kEarthRadius = 6378000.0f;
    // The sky camera's planes: near, and far as a share of the high
    // layer's radius.
    static constexpr float kSkyNear = 200.0f;
    static constexpr float kSkyFarShare = 1.05f;
    // The ground plane's half side.
    static constexpr float kGroundHalfSide = 2898801.0f;

    // The sky of a battle: the date (month counted from 1), the start hour,
    // the latitude in degrees and the haze level (held to 0 to 2), over the
    // terrain (may be null: a map of no size at the origin); mapExtent is a
    // length of which half is used, margin the reach beyond the map the
    // layers cover, and the layers are set for an eye eyeHeight over the
    // base level, the low one at lowLayerRatio of the high one's altitude.
    // The output defaults to the GL form. The creator then loads the cloud
    // layers, the horizon and the ground.
    Sky(std::int32_t year, std::int32_t month, std::int32_t day, float startHour, float latitudeDegrees,
        std::int32_t hazeLevel, const Terrain* terrain, float mapExtent, float margin, float baseLevel,
        float eyeHeight, float lowLayerRatio, SkyOutput* output = nullptr);
    ~Sky();
    Sky(const Sky&) = delete;
    Sky& operator=(const Sky&) = delete;

    // ---- light (SkyBodies.cpp) ----
    // Sets the sun's (or moon's) light for this frame from the sky's state
    // and the cloud cover (0 to 1); true when no body gives shadows.
    bool UpdateSunlight(float cloudCover);
    // Light 0 along the direction, raised when the body is low (by the
    // output's depth clamping), as a directional light.
    void SetLightFromElevation(float e, const Vector3& direction);
    float LightAngle() const override;
    // The light level of the scene (at least 0.02), which the battle's
    // daylight answers.
    float LightLevel() const { return lightLevel_; }

    // ---- drawing ----
    // The dome (unless an opaque cloud layer hides it), the bodies, the
    // cloud layers and the horizon panels with the sky camera, lighting
    // suspended and depth writes off; the camera is applied again at the end.
    void Draw(Camera& camera) override;
    // The ground plane at the height of the dome's lower rim, just below the
    // horizon; nothing without a ground texture.
    void DrawGroundPlane(Camera& camera) override;
    // The horizon panels into the depth buffer only, with the sky camera as
    // Draw last set it, for the lens flares' occlusion test; nothing while
    // the sun is hidden or without the panels.
    void DrawHorizonDepth() override;
    // Copies the camera into the sky camera with near 200 m and far 1.05 x
    // the high layer's radius, and applies it.
    void ApplySkyCamera(Camera& camera);

    // ---- textures ----
    // The ground plane's texture (repeated both ways).
    void SetGroundTexture(const std::string& name);
    // The four panels base name + " north", " south", " east", " west"
    // (repeated across, clamped vertically) and their lists, the texture
    // reaching verticalScale of the band's height.
    void SetHorizonTextures(const std::string& baseName, float verticalScale);
    // The cloud layers (SkyClouds.cpp): a texture drifting one texture width
    // in driftMinutes of game time towards the angle (radians), still and
    // clamped when driftMinutes is 0; the low layer repeats its texture
    // `repeats` times across the cap's radius.
    void SetHighClouds(const std::string& name, float driftMinutes, float angle);
    void SetLowClouds(const std::string& name, float driftMinutes, float angle, float repeats);

    // ---- where the bodies stand (SkyPositions.cpp) ----
    // The hour of the sky: the start hour and the game clock's hours.
    float CurrentHour() const;
    // The rotation from the equatorial frame to the local one (x east, y
    // north, z up) at the current hour: 15 degrees an hour about the pole,
    // then the base rotation.
    Quaternion CurrentRotation() const;
    const SkyBodyPositions& Positions() const { return positions_; }
    const Quaternion& BaseRotation() const { return baseRotation_; }
    // From the moon to the sun, in earth radii (equatorial frame).
    Vector3 MoonAxis() const;

    // ---- the bodies (SkyBodies.cpp) ----
    static constexpr std::int32_t kStarGroups = 26;
    // The stars show (and are built) below this sky brightness.
    static constexpr float kStarBrightness = 0.15f;
    // Stars and planets (unless hidden), the moon and the sun under q.
    void DrawStars(const Quaternion& q);
    void PlaceMoon(const Quaternion& q, bool skipDrawing);
    void PlaceSun(const Quaternion& q, bool skipFlares);
    // The sun's centre (u x 1,000,000) and eight points of its rim, those
    // in the current camera's view, to the lens flare.
    void AddSunFlareSources(const Vector3& u);
    // The planet list and the 26 faint and 26 bright star lists, once.
    void BuildStarLists();
    bool StarsBuilt() const { return starsBuilt_; }
    std::uint32_t PlanetList() const { return planetList_; }
    std::uint32_t FaintStarList(std::int32_t group) const { return faintStars_[group]; }
    std::uint32_t BrightStarList(std::int32_t group) const { return brightStars_[group]; }
    // True when the equatorial point lies behind the moon's disc.
    bool BehindMoon(const Vector3& point) const;
    Sprite* SunSprite() { return sun_.get(); }
    Sprite* MoonSprite() { return moon_.get(); }
    float CloudNightFloor() const { return cloudNightFloor_; }

    // ---- read by tests and the rest of the scene ----
    const SkyShell& HighShell() const { return highShell_; }
    const SkyShell& LowShell() const { return lowShell_; }
    const SkyShell& DomeShell() const { return domeShell_; }
    std::uint32_t List(ListSlot slot) const { return lists_[slot]; }
    const TextureRef& HighCloudTexture() const { return highTexture_; }
    const TextureRef& LowCloudTexture() const { return lowTexture_; }
    const TextureScroll& HighCloudScroll() const { return highScroll_; }
    const TextureScroll& LowCloudScroll() const { return lowScroll_; }
    float LowCloudScale() const { return lowScale_; }
    float HorizonScale() const { return horizonScale_; }
    std::int32_t Year() const { return year_; }
    std::int32_t Month() const { return month_; }
    std::int32_t Day() const { return day_; }
    float StartHour() const { return startHour_; }
    float Latitude() const { return latitude_; }
    std::int32_t HazeLevel() const { return hazeLevel_; }
    float CentreX() const { return centreX_; }
    float CentreY() const { return centreY_; }
    // The sky colour and brightness as UpdateSunlight last set them.
    const float* SkyColour() const { return skyColour_; }
    float Brightness() const { return brightness_; }
    bool SunHidden() const { return sunHidden_ != 0; }
    const Camera& SkyCamera() const { return skyCamera_; }
    // The ground plane's height: the dome's lower rim.
    float GroundPlaneHeight() const;
    // A cloud layer hides the dome: its texture is loaded and opaque.
    static bool IsOpaqueLayer(const TextureRef& texture) { return texture.texture != 0 && texture.alphaMode == 0; }

private:
    // ---- construction steps ----
    void BuildDome();
    // Compiles the shell of the kind into the slot's list (replacing the one
    // held); nothing when the texture has no name.
    void BuildShellList(ListSlot slot, std::int32_t kind, const SkyShell& shell, const TextureRef& texture, float p);
    void SetList(ListSlot slot, std::uint32_t list);
    // One cloud layer: the scroll brought up to date, the texture matrix
    // moved by its offset, the slot's list.
    void DrawCloudLayer(ListSlot slot, const TextureRef& texture, TextureScroll& scroll);
    void CallHorizonLists();

    // ---- the sun and the moon ----
    void PlaceSunAndMoon();  // SkyPositions.cpp
    void CreateSun();
    void CreateMoon();
    // The stars, the moon and the sun for this frame; covered when an opaque
    // cloud layer hides the sky.
    void UpdateBodies(bool covered);

    SkyOutput& out_;
    // Date and place.
    std::int32_t year_ = 0;
    std::int32_t month_ = 0;
    std::int32_t day_ = 0;
    float startHour_ = 0.0f;
    float clockBaseHour_ = 0.0f;
    float latitude_ = 0.0f;  // radians
    std::int32_t hazeLevel_ = 0;
    float centreX_ = 0.0f;
    float centreY_ = 0.0f;
    PerspectiveCamera skyCamera_;
    SkyShell highShell_;
    SkyShell lowShell_;
    SkyShell domeShell_;
    std::uint32_t lists_[kListSlotCount] = {};
    // Where the bodies stand (equatorial frame) and the base rotation.
    SkyBodyPositions positions_;
    Quaternion baseRotation_ = Quaternion::Identity();
    // The star and planet lists.
    std::uint32_t brightStars_[kStarGroups] = {};
    std::uint32_t faintStars_[kStarGroups] = {};
    std::uint32_t planetList_ = 0;
    bool starsBuilt_ = false;
    // The elevation of the body that light 0 follows (radians).
    float lightAngle_ = 0.0f;
    // Textures.
    TextureRef domeTexture_;
    TextureRef highTexture_;
    TextureScroll highScroll_;
    TextureRef lowTexture_;
    TextureScroll lowScroll_;
    float lowScale_ = 0.0f;
    TextureRef horizonNorth_;
    TextureRef horizonSouth_;
    TextureRef horizonEast_;
    TextureRef horizonWest_;
    float horizonScale_ = 0.0f;
    TextureRef groundTexture_;
    // Light outputs.
    float skyColour_[3] = {0.0f, 0.0f, 0.0f};
    float brightness_ = 0.0f;
    float cloudNightFloor_ = 0.0f;
    float lightLevel_ = 1.0f;
    std::uint8_t sunHidden_ = 0;
    // The sun and the moon as billboards.
    std::unique_ptr<Sprite> sun_;
    std::unique_ptr<Sprite> moon_;
};
