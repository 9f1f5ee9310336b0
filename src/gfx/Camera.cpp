// Camera lens, projection, frustum, picking, movement, orientation and the
// stored record.
#include "gfx/Camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "gfx/AffineMatrix.h"
#include "gfx/Draw2D.h"
#include "gfx/Quaternion.h"
#include "platform/Environment.h"
#include "platform/Stream.h"

bool gPicking = false;
bool gShadowFitInProgress = false;

void ResetCameraFlags() {
    gPicking = false;
    gShadowFitInProgress = false;
}

namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
constexpr float kInitialVerticalFov = 22.5f;
constexpr float kInitialHorizontalFov = 30.0f;

float ClampFieldOfView(float degrees) {
    if (degrees <= 0.0f) return 1.0f;
    if (degrees >= 180.0f) return 179.0f;
    return degrees;
}

float TanSquaredOf(float degrees) {
    const float t = std::tan(degrees * 0.5f * static_cast<float>(kDegreesToRadians));
    return t * t;
}

// Column-major 4 x 4 matrices as GL holds them: element (row r, column c) is
// m[c * 4 + r].
void SetIdentity(double m[16]) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

// out = a b (b applied to points first, as glMultMatrix appends).
void Multiply(const double a[16], const double b[16], double out[16]) {
    double r[16];
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = sum;
        }
    }
    std::memcpy(out, r, sizeof r);
}

// gluPerspective's matrix.
void PerspectiveMatrix(double fovy, double aspect, double zNear, double zFar, double m[16]) {
    SetIdentity(m);
    const double radians = fovy / 2.0 * kDegreesToRadians;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    if (deltaZ == 0.0 || sine == 0.0 || aspect == 0.0) return;
    const double cotangent = std::cos(radians) / sine;
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(zFar + zNear) / deltaZ;
    m[11] = -1.0;
    m[14] = -2.0 * zNear * zFar / deltaZ;
    m[15] = 0.0;
}

// glOrtho's matrix.
void OrthoMatrix(double l, double r, double b, double t, double n, double f, double m[16]) {
    SetIdentity(m);
    if (r == l || t == b || f == n) return;
    m[0] = 2.0 / (r - l);
    m[5] = 2.0 / (t - b);
    m[10] = -2.0 / (f - n);
    m[12] = -(r + l) / (r - l);
    m[13] = -(t + b) / (t - b);
    m[14] = -(f + n) / (f - n);
}

// gluPickMatrix's matrix for a 1 x 1 pixel region.
void PickMatrix(double x, double y, const std::int32_t vp[4], double m[16]) {
    SetIdentity(m);
    const double w = 1.0, h = 1.0;
    m[0] = vp[2] / w;
    m[5] = vp[3] / h;
    m[12] = (vp[2] - 2.0 * (x - vp[0])) / w;
    m[13] = (vp[3] - 2.0 * (y - vp[1])) / h;
}

// gluLookAt's matrix.
void LookAtMatrix(const Vector3& from, const Vector3& to, const Vector3& upHint, double m[16]) {
    double f[3] = {static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y,
                   static_cast<double>(to.z) - from.z};
    const double u0[3] = {upHint.x, upHint.y, upHint.z};
    auto normalise = [](double v[3]) {
        const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (l != 0.0) {
            v[0] /= l;
            v[1] /= l;
            v[2] /= l;
        }
    };
    normalise(f);
    double s[3] = {f[1] * u0[2] - f[2] * u0[1], f[2] * u0[0] - f[0] * u0[2], f[0] * u0[1] - f[1] * u0[0]};
    normalise(s);
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    SetIdentity(m);
    for (int i = 0; i < 3; ++i) {
        m[i * 4 + 0] = s[i];
        m[i * 4 + 1] = u[i];
        m[i * 4 + 2] = -f[i];
    }
    for (int row = 0; row < 3; ++row) {
        m[12 + row] = -(m[row] * from.x + m[4 + row] * from.y + m[8 + row] * from.z);
    }
}

// The viewport's width / height, 1 for an empty viewport (which would give
// the lens no width).
float ReadViewportAspect(std::int32_t viewport[4]) {
    const float aspect = ViewportAspect(viewport);
    return aspect > 0.0f ? aspect : 1.0f;
}

Vector3 UnitOf(const Vector3& v) {
    const float l = v.Length();
    return l != 0.0f ? v / l : v;
}

// Little-endian record fields.
void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutFloat(std::uint8_t*& p, float v) {
    PutU32(p, std::bit_cast<std::uint32_t>(v));
    p += 4;
}
float TakeFloat(const std::uint8_t*& p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    p += 4;
    return std::bit_cast<float>(v);
}
void PutVector(std::uint8_t*& p, const Vector3& v) {
    PutFloat(p, v.x);
    PutFloat(p, v.y);
    PutFloat(p, v.z);
}
Vector3 TakeVector(const std::uint8_t*& p) {
    const float x = TakeFloat(p);
    const float y = TakeFloat(p);
    const float z = TakeFloat(p);
    return {x, y, z};
}

}  // namespace

// ---- construction and lens ----

Camera::Camera()
    : eye(0.0f, 0.0f, 0.0f),
      direction(0.0f, 1.0f, 0.0f),
      up(0.0f, 0.0f, 1.0f),
      verticalFov(kInitialVerticalFov),
      horizontalFov(kInitialHorizontalFov),
      nearDistance(1.0f),
      farDistance(10000.0f),
      pullBack(0),
      previousEye(0.0f, 0.0f, 0.0f),
      nearCentre(0.0f, 0.0f, 0.0f),
      shadowDistance(1000.0f),
      tanSquared(TanSquaredOf(kInitialVerticalFov)),
      heightAboveGround(0.0f),
      terrainSampleRadius(0.0f),
      terrain(nullptr),
      pickX(0),
      pickY(0),
      frustumSphere(Vector3(0.0f, 0.0f, 0.0f), 0.0f),
      frustumValid(0),
      boundsMode(0),
      bounds(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f),
      planeCount(6),
      lensAspect(kInitialHorizontalFov / kInitialVerticalFov),
      viewport{0, 0, 0, 0},
      pickMatrixLoaded(0) {
    for (Vector3& c : corners) c = Vector3(0.0f, 0.0f, 0.0f);
    for (Plane& p : planes) p = Plane(Vector3(1.0f, 0.0f, 0.0f), 0.0f);
}

Camera::~Camera() {
    if (gEnvironment == nullptr) return;
    if (gEnvironment->CurrentCamera() == this) gEnvironment->SetCurrentCamera(nullptr);
    if (gEnvironment->AppliedCamera() == this) gEnvironment->SetAppliedCamera(nullptr);
}

void Camera::FitExtents(float, float, bool, float, float) {}

void Camera::SetFieldOfView(float degrees) {
    const float ratio = horizontalFov / verticalFov;
    const float value = ClampFieldOfView(degrees);
    verticalFov = value;
    horizontalFov = value * ratio;
    tanSquared = TanSquaredOf(value);
    frustumValid = 0;
}

void Camera::SetSquareFieldOfView(float degrees) {
    const float value = ClampFieldOfView(degrees);
    verticalFov = value;
    horizontalFov = value;
    SetFieldOfView(value);
}

void Camera::SetHorizontalFieldOfView(float degrees, float viewWidth, float viewHeight) {
    const float value = ClampFieldOfView(degrees);
    float vertical = value;
    if (viewWidth > 0.0f && viewHeight > 0.0f) {
        const double half = value * 0.5 * kDegreesToRadians;
        vertical = static_cast<float>(2.0 * std::atan(std::tan(half) * viewHeight / viewWidth) /
                                      kDegreesToRadians);
    }
    SetFieldOfView(vertical);
    horizontalFov = value;
}

void OrthoCamera::FitExtents(float width, float height, bool contain, float viewWidth, float viewHeight) {
    const float a = viewWidth / viewHeight;
    const double toDegrees = 1.0 / kDegreesToRadians;
    if ((width / height > a) == contain) {
        SetHorizontalFieldOfView(
            static_cast<float>(2.0 * std::atan2(width / 2.0, static_cast<double>(nearDistance)) * toDegrees),
            viewWidth, viewHeight);
    } else {
        SetFieldOfView(
            static_cast<float>(2.0 * std::atan2(height / 2.0, static_cast<double>(nearDistance)) * toDegrees));
    }
}

// ---- projection and view ----

bool Camera::BeginProjection(bool force, float& aspect) {
    if (!force && gEnvironment != nullptr && gEnvironment->CurrentCamera() == this) return false;
    const float viewportAspect = ReadViewportAspect(viewport);
    if (gShadowFitInProgress) {
        aspect = 1.0f;
    } else {
        aspect = viewportAspect;
        horizontalFov = aspect * verticalFov;
    }
    lensAspect = aspect;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    pickMatrixLoaded = gPicking ? 1 : 0;
    if (gPicking) {
        GLint vp[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
        gluPickMatrix(pickX, pickY, 1.0, 1.0, vp);
    }
    return true;
}

void PerspectiveCamera::ApplyProjection(bool force) {
    float aspect = 1.0f;
    if (!BeginProjection(force, aspect)) return;
    gluPerspective(verticalFov, aspect, nearDistance, farDistance);
    ApplyView();
}

void OrthoCamera::ApplyProjection(bool force) {
    float aspect = 1.0f;
    if (!BeginProjection(force, aspect)) return;
    const double h = nearDistance * std::tan(verticalFov * kDegreesToRadians / 2.0);
    const double w = h * aspect;
    glOrtho(-w, w, -h, h, nearDistance, farDistance);
    ApplyView();
}

void Camera::ApplyView() {
    glMatrixMode(GL_MODELVIEW);
    Vector3 v = eye;
    if (pullBack != 0) v = eye - UnitOf(direction) * nearDistance;
    glLoadIdentity();
    const Vector3 target = v + direction;
    gluLookAt(v.x, v.y, v.z, target.x, target.y, target.z, up.x, up.y, up.z);
    if (frustumValid == 0) ExtractFrustum();
    if (gEnvironment != nullptr) {
        gEnvironment->SetCurrentCamera(this);
        gEnvironment->SetAppliedCamera(this);
    }
}

void Camera::LensMatrix(float aspect, double out[16]) const {
    if (IsPerspective()) {
        PerspectiveMatrix(verticalFov, aspect, nearDistance, farDistance, out);
    } else {
        const double h = nearDistance * std::tan(verticalFov * kDegreesToRadians / 2.0);
        const double w = h * aspect;
        OrthoMatrix(-w, w, -h, h, nearDistance, farDistance, out);
    }
}

void Camera::ProjectionMatrix(double out[16]) const {
    double lens[16];
    LensMatrix(lensAspect, lens);
    if (pickMatrixLoaded != 0) {
        double pick[16];
        PickMatrix(pickX, pickY, viewport, pick);
        Multiply(pick, lens, out);
    } else {
        std::memcpy(out, lens, sizeof lens);
    }
}

void Camera::ViewMatrix(double out[16]) const {
    Vector3 v = eye;
    if (pullBack != 0) v = eye - UnitOf(direction) * nearDistance;
    LookAtMatrix(v, v + direction, up, out);
}

// ---- frustum ----

void Camera::ExtractFrustum() {
    frustumValid = 1;
    double projection[16], view[16], c[16];
    ProjectionMatrix(projection);
    ViewMatrix(view);
    Multiply(projection, view, c);
    // Row r of C is (c[r], c[4 + r], c[8 + r], c[12 + r]).
    auto plane = [&](int row, double sign) {
        const double a = c[3] + sign * c[row];
        const double b = c[7] + sign * c[4 + row];
        const double e = c[11] + sign * c[8 + row];
        const double d = c[15] + sign * c[12 + row];
        Plane p;
        p.Set(Vector3(static_cast<float>(a), static_cast<float>(b), static_cast<float>(e)),
              static_cast<float>(d));
        return p;
    };
    planes[kLeftPlane] = plane(0, 1.0);
    planes[kRightPlane] = plane(0, -1.0);
    planes[kNearPlane] = plane(2, 1.0);
    planes[kFarPlane] = plane(2, -1.0);
    planes[kBottomPlane] = plane(1, 1.0);
    planes[kTopPlane] = plane(1, -1.0);

    const Plane& l = planes[kLeftPlane];
    const Plane& r = planes[kRightPlane];
    const Plane& b = planes[kBottomPlane];
    const Plane& t = planes[kTopPlane];
    for (int depth = 0; depth < 2; ++depth) {
        const Plane& n = planes[depth == 0 ? kNearPlane : kFarPlane];
        Vector3* out = corners + depth * 4;
        IntersectThreePlanes(n, b, l, out[0]);
        IntersectThreePlanes(n, b, r, out[1]);
        IntersectThreePlanes(n, t, l, out[2]);
        IntersectThreePlanes(n, t, r, out[3]);
    }
    nearCentre = (corners[kNearBottomRight] + corners[kNearTopLeft]) * 0.5f;
    ComputeFrustumSphere();
}

void Camera::ComputeFrustumSphere() {
    const Vector3 e = eye;
    const Vector3 n = nearCentre;
    const Vector3 f = (corners[kFarTopRight] + corners[kFarBottomLeft]) * 0.5f;
    const float dn = (e - n).Length();
    const float df = (e - f).Length();
    const float rn2 = (n - corners[kNearTopLeft]).LengthSquared();
    const float rf2 = (f - corners[kFarTopRight]).LengthSquared();
    float s = (dn * df + (rf2 - rn2 - dn * dn - df * df) / 2.0f) / (dn - df);
    if (s < 0.0f) s = 0.0f;
    const Vector3 centre = df != 0.0f ? f + (e - f) * (s / df) : f;
    frustumSphere.centre = centre;
    frustumSphere.radius = (centre - corners[kFarTopRight]).Length() * 1.00001f;
}

void Camera::ViewCentre(Vector3& out) const {
    out = eye + UnitOf(direction) * ((nearDistance + farDistance) / 2.0f);
}

int Camera::ClassifySphere(const Sphere& sphere) const {
    if (!frustumSphere.IntersectsSphere(sphere)) return 0;
    int result = 2;
    const Vector3& c = sphere.centre;
    const float r = sphere.radius;
    for (int i = 0; i < planeCount; ++i) {
        const float s = planes[i].normal.Dot(c) + planes[i].d;
        if (s > r) continue;
        if (s < -r) return 0;
        result = 1;
    }
    return result;
}

// ---- picking and projection of points ----

void Camera::SetPickPoint(std::int32_t x, std::int32_t y) {
    pickX = x;
    pickY = y;
    if (gEnvironment != nullptr) gEnvironment->SetCurrentCamera(nullptr);
    ApplyProjection(false);
    frustumValid = 0;
}

void Camera::PickSegment(float u, float v, Segment& out) {
    const Vector3& bl = corners[kNearBottomLeft];
    const Vector3 p = bl + (corners[kNearBottomRight] - bl) * u + (corners[kNearTopLeft] - bl) * v;
    const Vector3 end = eye + (p - eye) * (farDistance / nearDistance);
    out.start = p;
    out.delta = end - p;
}

bool Camera::ProjectToScreen(float viewWidth, float viewHeight, const Vector3& point, std::int32_t& x,
                             std::int32_t& y, bool allowOutside) {
    if (gPicking) {
        x = 0;
        y = 0;
        return false;
    }
    if (frustumValid == 0) ExtractFrustum();
    Plane front;
    front.Set(direction, 0.0f);
    front.d = -front.normal.Dot(nearCentre);
    if (front.SignedDistance(point) < 0.0f) return false;
    Vector3 q;
    if (!front.IntersectLine(Segment(eye, point - eye), q)) return false;

    auto fraction = [&q](const Vector3& origin, const Vector3& along, const Vector3& across) {
        const Segment first(origin, along);
        const Segment second(origin + across, along);
        const float d0 = std::sqrt(first.LineDistanceSquaredTo(q));
        const float d1 = std::sqrt(second.LineDistanceSquaredTo(q));
        const float size = across.Length();
        float f = d0 / size;
        if (d1 > d0 && d1 > size) f = -f;
        return f;
    };
    const Vector3& bl = corners[kNearBottomLeft];
    const Vector3 toRight = corners[kNearBottomRight] - bl;
    const Vector3 toTop = corners[kNearTopLeft] - bl;
    const float u = fraction(bl, toTop, toRight);
    const float v = fraction(bl, toRight, toTop);
    if (!allowOutside && (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)) return false;
    x = static_cast<std::int32_t>(viewWidth * u + 0.5f);
    y = static_cast<std::int32_t>(viewHeight * v + 0.5f);
    return true;
}

// ---- movement ----

void Camera::SetEye(float x, float y, float z) {
    previousEye = eye;
    eye = Vector3(x, y, z);
    ApplyConstraints();
}

void Camera::MoveBy(float dx, float dy, float dz) {
    previousEye = eye;
    eye += Vector3(dx, dy, dz);
    ApplyConstraints();
}

void Camera::MoveForward(float distance, bool horizontal) {
    previousEye = eye;
    Vector3 step = UnitOf(direction) * distance;
    if (horizontal) {
        const float flat = step.x * step.x + step.y * step.y;
        if (flat != 0.0f) {
            const float scale = std::sqrt((flat + step.z * step.z) / flat);
            step.x *= scale;
            step.y *= scale;
        }
        step.z = 0.0f;
    }
    eye += step;
    ApplyConstraints();
}

void Camera::FollowTerrain(const GroundHeightQuery* followed, float height, float sampleRadius) {
    terrain = followed;
    heightAboveGround = height;
    terrainSampleRadius = sampleRadius;
    if (terrain != nullptr) {
        previousEye = eye;
        ApplyConstraints();
    }
}

void Camera::SetHeightAboveGround(float height) {
    heightAboveGround = height;
    if (terrain != nullptr) {
        previousEye = eye;
        ApplyConstraints();
    }
}

void Camera::SetBounds(bool clamp, float x1, float x2, float y1, float y2, float z1, float z2) {
    boundsMode = clamp ? 2 : 1;
    bounds.Set(x1, x2, y1, y2, z1, z2);
    if (!bounds.IntersectsPoint(eye)) {
        previousEye = Vector3((x1 + x2) / 2.0f, (y1 + y2) / 2.0f, (z1 + z2) / 2.0f);
        frustumValid = 0;
        ApplyConstraints();
    }
}

void Camera::ApplyConstraints() {
    if (terrain != nullptr) eye.z = GroundHeightBelow() + heightAboveGround;
    if (boundsMode != 0 && !bounds.IntersectsPoint(eye)) {
        Vector3 c;
        bounds.ClampPoint(eye, c);
        if (boundsMode == 2) {
            eye = c;
        } else if (boundsMode == 1) {
            if (c.x == eye.x && c.y == eye.y) {
                eye.z = c.z;
            } else {
                Vector3 entry;
                if (bounds.SegmentEntry(Segment(eye, previousEye - eye), entry)) {
                    eye = entry;
                } else {
                    eye = previousEye;
                }
            }
        }
    }
    if (frustumValid != 0 && eye != previousEye) frustumValid = 0;
}

// ---- orientation ----

void Camera::SetDirection(const Vector3& newDirection, const Vector3* newUp) {
    Vector3 d = newDirection;
    Vector3 u = newUp != nullptr ? *newUp : Vector3(0.0f, 0.0f, 1.0f);
    if (d.LengthSquared() == 0.0f) d = direction;
    if (d.Cross(u).LengthSquared() == 0.0f) {
        // An up along the view gives no frame: keep the camera's own up when
        // it can serve, else any perpendicular.
        u = up;
        if (d.Cross(u).LengthSquared() == 0.0f) u.AnyPerpendicular(UnitOf(d));
    }
    d.OrthogonalizeUp(u);
    direction = d;
    up = u;
    frustumValid = 0;
}

void Camera::SetDirectionAndUp(float dx, float dy, float dz, float ux, float uy, float uz) {
    const Vector3 u(ux, uy, uz);
    SetDirection(Vector3(dx, dy, dz), &u);
}

void Camera::LookAt(const Vector3& target, const Vector3* newUp) { SetDirection(target - eye, newUp); }

void Camera::LevelUp() {
    const Vector3 z(0.0f, 0.0f, 1.0f);
    SetDirection(direction, &z);
}

void Camera::Rotate(float roll, float pitch, float yaw) {
    Quaternion e, f, q;
    e.FromEulerAngles(roll, -pitch, yaw);
    f.FromFrames(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), direction, up);
    q.SetProduct(e, f);
    Vector3 d(1.0f, 0.0f, 0.0f), u(0.0f, 0.0f, 1.0f);
    d.Rotate(q);
    u.Rotate(q);
    direction = d;
    up = u;
    frustumValid = 0;
}

void Camera::PitchWithin(float angle, float lowest, float highest) {
    const float e = direction.Elevation();
    if (angle < 0.0f) {
        if (lowest != 0.0f && angle < lowest - e) angle = lowest - e;
    } else {
        if (highest != 0.0f && angle > highest - e) angle = highest - e;
    }
    Rotate(0.0f, angle, 0.0f);
}

void Camera::Turn(float angle) {
    AffineMatrix r;
    r.SetRotationZ(angle);
    direction = r.TransformDirection(direction);
    up = r.TransformDirection(up);
    frustumValid = 0;
    ApplyConstraints();
}

float Camera::Heading() const {
    if (direction.x == 0.0f && direction.y == 0.0f) return 0.0f;
    float c = std::atan2(direction.y, direction.x);
    if (c < 0.0f) c += kTwoPi;
    if (c < 0.0f || c >= kTwoPi) c = 0.0f;
    return c;
}

void Camera::SetHeading(float heading) {
    float d = heading - Heading();
    if (d < -kPi) {
        d += kTwoPi;
    } else if (d > kPi) {
        d -= kTwoPi;
    }
    Turn(d);
}

// ---- persistence ----

void Camera::Write(Stream& stream) const {
    std::uint8_t record[kRecordSize];
    std::uint8_t* p = record;
    *p++ = static_cast<std::uint8_t>(static_cast<std::int8_t>(boundsMode));
    PutFloat(p, heightAboveGround);
    PutFloat(p, terrainSampleRadius);
    PutFloat(p, bounds.xmin);
    PutFloat(p, bounds.xmax);
    PutFloat(p, bounds.ymin);
    PutFloat(p, bounds.ymax);
    PutFloat(p, bounds.zmin);
    PutFloat(p, bounds.zmax);
    *p++ = pullBack != 0 ? 1 : 0;
    PutFloat(p, verticalFov);
    PutFloat(p, horizontalFov);
    PutFloat(p, nearDistance);
    PutFloat(p, farDistance);
    PutVector(p, eye);
    PutVector(p, direction);
    PutVector(p, up);
    stream.Write(record, kRecordSize);
}

bool Camera::Read(Stream& stream) {
    std::uint8_t record[kRecordSize];
    if (!stream.ReadExact(record, kRecordSize)) return false;
    const std::uint8_t* p = record;
    boundsMode = static_cast<std::int8_t>(*p++);
    heightAboveGround = TakeFloat(p);
    terrainSampleRadius = TakeFloat(p);
    bounds.xmin = TakeFloat(p);
    bounds.xmax = TakeFloat(p);
    bounds.ymin = TakeFloat(p);
    bounds.ymax = TakeFloat(p);
    bounds.zmin = TakeFloat(p);
    bounds.zmax = TakeFloat(p);
    pullBack = *p++;
    verticalFov = TakeFloat(p);
    horizontalFov = TakeFloat(p);
    nearDistance = TakeFloat(p);
    farDistance = TakeFloat(p);
    eye = TakeVector(p);
    direction = TakeVector(p);
    up = TakeVector(p);
    // A near distance that is not positive would put the eye on the near
    // plane and divide by zero in picking.
    if (!(nearDistance > 0.0f)) nearDistance = 1.0f;
    // Re-derive what depends on the vertical field of view; the stored
    // horizontal one is kept as it was written.
    verticalFov = ClampFieldOfView(verticalFov);
    tanSquared = TanSquaredOf(verticalFov);
    frustumValid = 0;
    return true;
}

bool CameraViewState::Matches(const Camera& c) const {
    const auto same = [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    return same(eye, c.eye) && same(direction, c.direction) && same(up, c.up) && verticalFov == c.verticalFov &&
           horizontalFov == c.horizontalFov && nearDistance == c.nearDistance && farDistance == c.farDistance &&
           pullBack == c.pullBack;
}

void CameraViewState::Take(const Camera& c) {
    eye = c.eye;
    direction = c.direction;
    up = c.up;
    verticalFov = c.verticalFov;
    horizontalFov = c.horizontalFov;
    nearDistance = c.nearDistance;
    farDistance = c.farDistance;
    pullBack = c.pullBack;
}
