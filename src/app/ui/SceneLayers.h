#pragma once
// What a 3D view asks of the sky and of the terrain while it draws a scene.
// Both are classes of later subsystems (the sky of the scene drawing, the
// terrain of the battle map); they implement these interfaces, and the view
// helpers, the Environment's lens-flare state and the terrain's overlay
// reach them only through them. A null pointer means the scene has none.

class Camera;

class SceneSky {
public:
    // The dome, sun and moon, clouds and horizon with depth writes off and
    // lighting suspended; then the camera's projection and view are applied.
    virtual void Draw(Camera& camera) = 0;
    // The ground beyond the map's edge.
    virtual void DrawGroundPlane(Camera& camera) = 0;
    // The horizon panels into the depth buffer only (colour writes off), so
    // that the lens flare's occlusion test sees the horizon; the camera that
    // was current is applied again afterwards.
    virtual void DrawHorizonDepth() = 0;
    // The sun's (or moon's) angle above the horizon in radians, as the sky
    // last set its light; a sky that keeps no light stands it overhead.
    virtual float LightAngle() const { return 1.57079633f; }

protected:
    ~SceneSky() = default;
};

class SceneTerrain {
public:
    // The terrain's patches under the Environment's current camera; nothing
    // without one.
    virtual void Draw() = 0;
    // The textured overlay quads laid over the drawn terrain, lit after the
    // sky's sun (sky may be null).
    virtual void DrawOverlay(SceneSky* sky) = 0;

protected:
    ~SceneTerrain() = default;
};
