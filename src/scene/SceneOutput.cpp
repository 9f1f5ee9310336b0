/*
 * Hands each request of the scene passes straight on to the object concerned, to the global shadow
 * mode and polygon offset, or to the Environment's lights and shadow renderer. It keeps no state
 * of its own, so one shared instance serves every caller. Without an Environment the queries that
 * need it answer 0 and the light setters do nothing.
 */
#include "scene/SceneOutput.h"

#include "combat/FlavorObject.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/ShadowRenderer.h"
#include "map/Building.h"
#include "model/WorldObject.h"
#include "platform/Environment.h"

std::int32_t SceneOutput::ShadowPassMode() const { return gShadowPassMode; }

float SceneOutput::ShadowRangeSquared() const {
    return gEnvironment != nullptr ? gEnvironment->Shadows().ShadowDistanceSquared() : 0.0f;
}

void SceneOutput::Draw(WorldObject& object, float opacity) { object.Draw(opacity); }

void SceneOutput::DrawCollapsed(Building& building) { building.DrawRubbleAndPieces(); }

void SceneOutput::DrawFlavorWithin(FlavorObject& prop, float distance, float opacity) {
    prop.DrawWithin(distance, opacity);
}

std::int32_t SceneOutput::PolygonOffset() const { return gPolygonOffset; }

// The leading :: picks the free function; without it this member would call itself without end.
void SceneOutput::SetPolygonOffset(std::int32_t amount) { ::SetPolygonOffset(amount); }

void SceneOutput::EnableLighting(bool on, std::int32_t count, bool resendPositions) {
    if (gEnvironment != nullptr) gEnvironment->Lights().Enable(on, count, resendPositions);
}

std::int32_t SceneOutput::LightsInUse() const {
    return gEnvironment != nullptr ? gEnvironment->Lights().Count() : 0;
}

void SceneOutput::SetPointLight(std::int32_t light, const float colour[3], const Vector3& position, float linear,
                                float quadratic) {
    if (gEnvironment == nullptr) return;
    LightSet& lights = gEnvironment->Lights();
    lights.SetColour(light, colour[0], colour[1], colour[2]);
    lights.SetPosition(light, position.x, position.y, position.z, false);
    lights.SetAttenuation(light, linear, quadratic);
}

SceneOutput& GlSceneOutput() {
    // Made on the first call, so its use does not depend on the order in which globals are set up.
    static SceneOutput output;
    return output;
}
