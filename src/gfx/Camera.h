#pragma once
// A viewpoint (eye, view direction, up vector) with a lens (fields of view,
// near and far distances) and what is derived from them: the frustum planes
// with inward unit normals, the eight frustum corners, a bounding sphere of
// the frustum, window positions of world points and picking rays through
// window points. Cameras load their projection and view into GL through GLU,
// keep above a terrain when asked and keep their eye inside a box when asked.
//
// The frustum is computed from the camera's own copy of the matrices it loads
// (the same ones GLU builds), never read back from GL, so culling, picking
// and projection of points give the same answers with or without a GL
// context.
//
// Conventions: x east, y north, z up; angles given to the camera in radians,
// fields of view in degrees; the direction need not be unit length (every
// operation that needs a unit direction normalises a copy).
//
// Light-view fitting (CameraLightFit.cpp) and ground sampling
// (CameraGround.cpp) are members of this class too.
#include <cstdint>

#include "gfx/AxisBox.h"
#include "gfx/Plane.h"
#include "gfx/Segment.h"
#include "gfx/Sphere.h"
#include "platform/Vector3.h"

class Stream;
class GroundHeightQuery;

// True while a view draws in GL selection mode to pick an object: cameras
// then load a pick matrix around their pick point and project no points.
// The scene view's picking sets and clears it.
extern bool gPicking;
// True only while Camera::FitShadowView runs: projections then use aspect 1
// and leave the horizontal field of view alone.
extern bool gShadowFitInProgress;
// Both flags back to false (tests and start-up).
void ResetCameraFlags();

class Camera {
public:
    // Corner order of the frustum.
    enum Corner : int {
        kNearBottomLeft = 0,
        kNearBottomRight = 1,
        kNearTopLeft = 2,
        kNearTopRight = 3,
        kFarBottomLeft = 4,
        kFarBottomRight = 5,
        kFarTopLeft = 6,
        kFarTopRight = 7,
    };
    // Plane slots; slots 6 and up hold the light camera's caster planes.
    enum PlaneSlot : int {
        kLeftPlane = 0,
        kRightPlane = 1,
        kNearPlane = 2,
        kFarPlane = 3,
        kBottomPlane = 4,
        kTopPlane = 5,
    };
    static constexpr int kMaxPlanes = 17;
    // Size of the stored camera record.
    static constexpr std::uint32_t kRecordSize = 86;

    // ---- fields ----
    Vector3 eye;
    Vector3 direction;
    Vector3 up;
    float verticalFov;    // degrees, full opening
    float horizontalFov;  // degrees, full opening
    float nearDistance;
    float farDistance;
    // When set, the view is loaded from the eye moved back along the
    // direction by the near distance (the near plane passes through the eye).
    std::uint8_t pullBack;
    // The eye before the last move; the step-back bounds rule returns to it.
    Vector3 previousEye;
    Vector3 corners[8];
    // Midpoint of near-bottom-right and near-top-left.
    Vector3 nearCentre;
    // Far distance of this camera's view when it is the shadow renderer's
    // main camera (set by FitShadowView).
    float shadowDistance;
    // tan(vertical field of view / 2) squared: a squared distance times it is
    // the squared half-height of the view at that distance.
    float tanSquared;
    float heightAboveGround;
    float terrainSampleRadius;
    // Terrain followed (not owned); null for a free camera.
    const GroundHeightQuery* terrain;
    std::int32_t pickX;
    std::int32_t pickY;
    Sphere frustumSphere;
    // Planes, corners and sphere match the eye, orientation and lens.
    std::uint8_t frustumValid;
    // 0 no bounds, 1 step back at the box, 2 clamp into the box.
    std::int32_t boundsMode;
    AxisBox bounds;
    std::int32_t planeCount;
    Plane planes[kMaxPlanes];
    // The lens shape of the projection last loaded (width / height), and the
    // viewport and pick state it was loaded with; the frustum is computed
    // from them. Before any projection the aspect is that of the initial
    // fields of view (30 / 22.5).
    float lensAspect;
    std::int32_t viewport[4];
    std::uint8_t pickMatrixLoaded;

    // ---- construction and lens ----
    Camera();
    Camera(const Camera&) = default;
    Camera& operator=(const Camera&) = default;
    // Clears the Environment's current and applied camera when they are this.
    // Virtual, since owners may delete a camera through this class.
    virtual ~Camera();

    // Fits the lens to a width x height rectangle (metres) seen in a view of
    // viewWidth x viewHeight pixels (empty except for the orthographic lens).
    virtual void FitExtents(float width, float height, bool contain, float viewWidth, float viewHeight);
    // Loads projection and view (unless this camera is current and force is
    // false).
    virtual void ApplyProjection(bool force) = 0;
    virtual bool IsPerspective() const = 0;

    // Vertical field of view; the horizontal keeps its ratio to it. Values of
    // 0 or less become 1, 180 or more 179.
    void SetFieldOfView(float degrees);
    // Both fields of view (clamped the same way).
    void SetSquareFieldOfView(float degrees);
    // The horizontal field of view for a view of viewWidth x viewHeight
    // pixels; the vertical one is converted through the tangents,
    // 2 atan(tan(h / 2) x height / width), so that the view really opens by h
    // across its width. Then horizontal = the clamped value.
    void SetHorizontalFieldOfView(float degrees, float viewWidth, float viewHeight);

    // ---- projection and view ----
    // Steps shared by the lenses: false (nothing loaded) when this camera is
    // current and force is false; otherwise the projection matrix is the
    // identity (times the pick matrix while picking) and aspect is set.
    bool BeginProjection(bool force, float& aspect);
    // Loads the view through gluLookAt, extracts the frustum when it is not
    // valid, and makes this the Environment's current and applied camera.
    void ApplyView();

    // ---- frustum ----
    // Planes, corners, near centre and sphere from the camera's projection
    // (lens, lensAspect, pick state) and view; marks the frustum valid.
    void ExtractFrustum();
    void ComputeFrustumSphere();
    // eye + unit(direction) x (near + far) / 2.
    void ViewCentre(Vector3& out) const;
    // 0 out, 1 partial, 2 in.
    int ClassifySphere(const Sphere& sphere) const;

    // The column-major 4 x 4 projection and view matrices this camera loads
    // (as GL would hold them after ApplyProjection).
    void ProjectionMatrix(double out[16]) const;
    void ViewMatrix(double out[16]) const;

    // ---- picking and projection of points ----
    void SetPickPoint(std::int32_t x, std::int32_t y);
    // The ray through the view at fractions u (from the left) and v (from the
    // bottom), from the near rectangle to the far plane.
    void PickSegment(float u, float v, Segment& out);
    // Window pixel of a world point relative to the bottom-left corner of a
    // view of viewWidth x viewHeight pixels; false (outputs untouched) behind
    // the near plane, for a line parallel to it, or outside the view unless
    // allowed; while picking false with both outputs 0.
    bool ProjectToScreen(float viewWidth, float viewHeight, const Vector3& point, std::int32_t& x,
                         std::int32_t& y, bool allowOutside);

    // ---- movement (each ends with ApplyConstraints unless stated) ----
    void SetEye(float x, float y, float z);
    void SetEye(const Vector3& p) { SetEye(p.x, p.y, p.z); }
    void MoveBy(float dx, float dy, float dz);
    void MoveBy(const Vector3& d) { MoveBy(d.x, d.y, d.z); }
    // With horizontal, the whole distance is travelled in the x-y plane.
    void MoveForward(float distance, bool horizontal);
    void FollowTerrain(const GroundHeightQuery* followed, float height, float sampleRadius);
    void SetHeightAboveGround(float height);
    // Mode 2 (clamp) with the flag, else mode 1 (step back).
    void SetBounds(bool clamp, float x1, float x2, float y1, float y2, float z1, float z2);
    // Terrain following, then bounds, then the frustum check.
    void ApplyConstraints();

    // ---- orientation (each marks the frustum not valid) ----
    // Null up means (0, 0, 1). The direction is normalised and the up made
    // perpendicular to it. An up parallel to the direction keeps the
    // camera's own up (or, parallel too, any perpendicular one).
    void SetDirection(const Vector3& newDirection, const Vector3* newUp);
    void SetDirectionAndUp(float dx, float dy, float dz, float ux, float uy, float uz);
    void LookAt(const Vector3& target, const Vector3* newUp);
    void LevelUp();
    // In the camera's frame (x forward, y left, z up): positive pitch raises
    // the view, positive yaw turns it counter-clockwise from above, roll by
    // the right-hand rule about the forward axis.
    void Rotate(float roll, float pitch, float yaw);
    // Pitch held so that the elevation stays within lowest .. highest (a
    // limit of 0 is no limit).
    void PitchWithin(float angle, float lowest, float highest);
    // About world z, counter-clockwise; then constraints.
    void Turn(float angle);
    void SetHeading(float heading);
    // atan2(dir.y, dir.x) in 0 .. 2 pi (0 for a vertical direction).
    float Heading() const;

    // ---- persistence: the 86-byte record ----
    void Write(Stream& stream) const;
    // False (camera unchanged) when fewer than 86 bytes remain. A stored near
    // distance of 0 or less (or NaN) reads as 1; a vertical field of view
    // outside 0 .. 180 is clamped as by SetFieldOfView.
    bool Read(Stream& stream);

    // ---- light-view fitting (CameraLightFit.cpp) ----
    // Places and shapes the light camera so that its square view holds the
    // Environment's current camera's frustum cut off at the shadow distance,
    // with caster planes appended. Nothing without a current camera.
    static void FitShadowView(Camera& light, float shadowDistance);
    // Aims the light at the frustum's corners; answers the half-angle in
    // degrees (at least 0.1) of the outermost corner.
    static float AimLightAtFrustum(Camera& light, const Camera& frustum, Vector3& aim);
    static void FitLightFieldOfView(Camera& light, float halfAngle, const Camera& frustum);
    static void AddCasterPlanes(Camera& light, const Camera& frustum);

    // ---- ground sampling (CameraGround.cpp) ----
    // The highest ground in a fan in front of the eye; 0 without a terrain.
    float GroundHeightBelow() const;

protected:
    // Projection of the lens for the given aspect (identity pick part).
    void LensMatrix(float aspect, double out[16]) const;
};

class PerspectiveCamera final : public Camera {
public:
    PerspectiveCamera() = default;
    explicit PerspectiveCamera(const Camera& other) : Camera(other) {}
    void ApplyProjection(bool force) override;
    bool IsPerspective() const override { return true; }
};

// An orthographic lens: the view is a box whose half-height is
// near x tan(vertical field of view / 2).
class OrthoCamera final : public Camera {
public:
    OrthoCamera() = default;
    explicit OrthoCamera(const Camera& other) : Camera(other) {}
    // With contain the whole rectangle is visible; without it the rectangle
    // fills the view and its excess is cut off.
    void FitExtents(float width, float height, bool contain, float viewWidth, float viewHeight) override;
    void ApplyProjection(bool force) override;
    bool IsPerspective() const override { return false; }
};

// What a cached cull depends on: a camera's eye, direction, up, fields of
// view, near and far distances and pull-back flag. The eye starts far away
// so that the first comparison fails.
struct CameraViewState {
    Vector3 eye{1e24f, 1e24f, 1e24f};
    Vector3 direction{0.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 0.0f, 0.0f};
    float verticalFov = 0.0f;
    float horizontalFov = 0.0f;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    std::uint8_t pullBack = 0;

    // Every field equals the camera's (exact comparison).
    bool Matches(const Camera& camera) const;
    void Take(const Camera& camera);
};
