#pragma once
// What the battle's scene passes send to GL beside the objects' own drawing,
// behind one small interface: which object draws and how, the polygon
// offset, the lighting switch and the point lights, and the two values of
// the shadow renderer that the passes decide by (its pass mode and its
// squared shadow range). The battle draws through the GL form unless a test
// installs a recorder (Battle::sceneOutput), so that every decision of the
// passes and of the dynamic lights can be checked without a GL context.
#include <cstdint>

class Building;
class FlavorObject;
class WorldObject;
struct Vector3;

class SceneOutput {
public:
    virtual ~SceneOutput() = default;

    // ---- the shadow renderer's state ----
    // 0 no shadow work, 1 the depth pass, 2 the shadowed pass.
    virtual std::int32_t ShadowPassMode() const;
    // The squared distance up to which shadows fall (0 without an
    // Environment).
    virtual float ShadowRangeSquared() const;

    // ---- objects ----
    // WorldObject::Draw with the opacity.
    virtual void Draw(WorldObject& object, float opacity);
    // A collapsed building's rubble, broken walls and falling pieces.
    virtual void DrawCollapsed(Building& building);
    // A prop drawn when the main camera is within distance x its type's
    // distance factor.
    virtual void DrawFlavorWithin(FlavorObject& prop, float distance, float opacity);
    // The ground marker under a soldier of a selected unit: at the
    // position, pointing along the direction, coloured by the wound level
    // (variant 0 a soldier's), brighter when highlighted
    // (scene/BaseMarker.cpp).
    virtual void DrawBaseMarker(const Vector3& position, const Vector3& direction, std::int32_t variant,
                                std::int32_t woundLevel, bool highlighted);

    // ---- GL state ----
    // The amount in force (gPolygonOffset) and the setter (0 switches
    // polygon-offset fill off).
    virtual std::int32_t PolygonOffset() const;
    virtual void SetPolygonOffset(std::int32_t amount);
    // LightSet::Enable: on with count lights (-1 keeps the count), or off
    // keeping the count; positions sent again when asked.
    virtual void EnableLighting(bool on, std::int32_t count, bool resendPositions);
    // The lights the LightSet has in use (the sun or the moon and the fixed
    // lights).
    virtual std::int32_t LightsInUse() const;
    // One point light: colour, position (w = 1) and the linear and
    // quadratic attenuation.
    virtual void SetPointLight(std::int32_t light, const float colour[3], const Vector3& position, float linear,
                               float quadratic);
};

// The GL form, which the battle uses when no other is installed.
SceneOutput& GlSceneOutput();
