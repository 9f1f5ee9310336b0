/*
 * Draws the clickable overlay objects and turns clicks on them into calls on the battle host. A
 * path line draws its beam, then the marker at its far end, then projects that same end to the
 * screen to place the pause label. Query tells the picking code what an object is, while OnClick
 * passes on the waypoint index or the force element it stands for. The host is looked up at each
 * use, and without one clicks and labels do nothing.
 */
#include "battle/OverlayObjects.h"

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/ForceElement.h"
#include "gfx/AffineMatrix.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "model/WorldObjectQuery.h"
#include "platform/Environment.h"

namespace {

constexpr char kBeamTexture[] = "beam";
constexpr float kBeamHalfWidth = 0.5f;
constexpr float kUnselectedMarkerAlpha = 0.55f;
constexpr float kSelectedMarkerSize = 1.5f;
constexpr float kSphereRadiusFactor = 0.5f;
constexpr float kPyramidSizeFactor = 1.2f;
constexpr float kPyramidHeight = 1.4f;
constexpr float kMarkerColour[4] = {1.0f, 1.0f, 1.0f, 0.9f};
// The countdown stands this many pixels above the marker.
constexpr std::int32_t kCountdownRaise = 15;

}  // namespace

PathLine::PathLine() : BeamSprite(kBeamTexture, 0.0f, false) { halfWidth = kBeamHalfWidth; }

// The opacity passed in affects the beam alone; the marker has its own alpha. The label does not
// depend on hasEndMarker, so a waypoint with a pause shows its countdown even when no marker is
// drawn.
void PathLine::Draw(float opacity) {
    BeamSprite::Draw(selected ? 1.0f : opacity);
    const Vector3 end = MarkerPoint();
    if (hasEndMarker) {
        const float alpha = selected ? 1.0f : kUnselectedMarkerAlpha;
        // Selection scales a sphere from 0.5 to 0.75 and a pyramid's size from 1.2 to 1.8, while
        // the pyramid's height stays at 1.4.
        const float size = selected ? kSelectedMarkerSize : 1.0f;
        AffineMatrix at;
        at.SetIdentity();
        at.SetTranslationVector(end);
        if (markerShape < 0) {
            DrawDebugSphere(size * kSphereRadiusFactor, &at, kMarkerColour, alpha);
        } else {
            DrawDebugPyramid(size * kPyramidSizeFactor, kPyramidHeight, &at, kMarkerColour, alpha);
        }
    }
    // The pointers are tested here because the projection below needs both the camera and the
    // screen size.
    if (pause == 0 || gBattle == nullptr || gBattle->camera == nullptr || gEnvironment == nullptr) return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!gBattle->camera->ProjectToScreen(static_cast<float>(gEnvironment->ScreenWidth()),
                                          static_cast<float>(gEnvironment->ScreenHeight()), end, x, y, false)) {
        return;
    }
    if (BattleHost* host = GetBattleHost()) host->AddCountdownLabel(pause, x, y + kCountdownRaise);
}

void PathLine::OnClick() {
    if (BattleHost* host = GetBattleHost()) host->ClickWaypoint(waypointIndex);
}

// Both answers are plain yes or no, so out is left untouched; the waypoint itself is reached
// through OnClick.
bool PathLine::Query(std::int32_t key, std::int32_t* /*out*/) {
    return key == kQueryPickable || key == kQueryPathSegment;
}

OverlayBeam::OverlayBeam() : BeamSprite(kBeamTexture, 0.0f, false) { halfWidth = kBeamHalfWidth; }

void OverlayBeam::Draw(float opacity) {
    if (!gPicking) BeamSprite::Draw(opacity);
}

UnitIcon::UnitIcon() : Sprite(0, 1.0f, 1.0f, std::string(), nullptr, false, false) {}

void UnitIcon::OnClick() {
    BattleHost* host = GetBattleHost();
    if (host == nullptr || element == nullptr) return;
    // The kind decides which As... conversion is used, so each host call gets the type it expects.
    // A new element kind needs its own case here, or clicks on it are ignored.
    switch (element->ElementKind()) {
        case ForceElement::kUnit:
            host->ClickUnit(element->AsUnit());
            break;
        case ForceElement::kVehicle:
            host->ClickVehicle(element->AsVehicle());
            break;
        case ForceElement::kMinefield:
            host->ClickMinefield(element->AsMinefield());
            break;
        case ForceElement::kIed:
            host->ClickIed(element->AsIed());
            break;
        default:
            break;
    }
}

// For the side and the exposure class the result says whether a value exists and out receives it;
// out may be null when only the yes or no matters. Icons come from a pool, so element can be null,
// and then out is not written.
bool UnitIcon::Query(std::int32_t key, std::int32_t* out) {
    switch (key) {
        case kQueryPickable:
        case kQueryElementMarker:
            return true;
        case kQueryOwnerSide:
            if (element == nullptr) return false;
            if (out != nullptr) *out = element->identity.side;
            return true;
        case kQueryHeightClass:
            if (element == nullptr) return false;
            if (out != nullptr) *out = element->ExposureClass();
            return true;
        // The answer is the return value alone; out is not set for this key.
        case kQueryVehicleOrMarker:
            if (element == nullptr) return false;
            if (element->ElementKind() == ForceElement::kVehicle) return true;
            // A unit's vehicle is the one all its members ride.
            return element->ElementKind() == ForceElement::kUnit && element->GetVehicle() != nullptr;
        default:
            return false;
    }
}
