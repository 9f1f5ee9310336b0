// What segments and points meet of a building: walls, openings, balconies,
// roofs, storey floors and the cells of each storey.
#include <algorithm>
#include <cmath>

#include "gfx/Segment.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "model/ModelHit.h"
#include "platform/Random.h"

BattleQueries* gBattleQueries = nullptr;

float ZoomScaledDistance(float distance) {
    return gBattleQueries != nullptr ? distance * gBattleQueries->ZoomFactor() : distance;
}

namespace {

constexpr float kRayLength = 10000.0f;
constexpr float kOnSidePlane = 0.02f;
constexpr float kSnapDistance = 0.1f;
constexpr float kStoreyPointInset = 1.5f;

// The angle between two directions in the ground plane.
float GroundAngleBetween(const Vector3& a, const Vector3& b) {
    // atan2 of the unsigned cross product gives 0 to pi whichever way b turns from a, and needs no
    // normalised input: (1, 0) and (0, 2) give atan2(2, 0), a quarter turn.
    const float cross = a.x * b.y - a.y * b.x;
    const float dot = a.x * b.x + a.y * b.y;
    return std::atan2(std::fabs(cross), dot);
}

float GroundDistanceSquared(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool LayoutHasWindow(std::int32_t layout) {
    if (!IsWallLayout(layout)) return false;
    for (const WallLayoutPart& part : kWallLayouts[layout].parts) {
        if (part.part > 0 && part.part < kWallPartCount && kWallParts[part.part].openingKind == 1) return true;
    }
    return false;
}

// One of two choices by one draw.
int DrawOneOfTwo() { return static_cast<int>(RandomUniform() * 2.0f); }

}  // namespace

bool SideTouchesOtherBuilding(const Vector3& point, const Building& building) {
    if (gBattleQueries == nullptr) return false;
    // The offset (1, 0.5) in its four quarter turns, so a neighbour is looked for all round the
    // point; the building itself does not count.
    static const float kProbes[4][2] = {{1.0f, 0.5f}, {-0.5f, 1.0f}, {-1.0f, -0.5f}, {0.5f, -1.0f}};
    for (const auto& probe : kProbes) {
        const Building* other = gBattleQueries->BuildingAtGroundPoint(point.x + probe[0], point.y + probe[1], true);
        if (other != nullptr && other != &building) return true;
    }
    return false;
}

bool Building::IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits) {
    return AppendBoxEntryHit(outerBox, segment, hits);
}

bool Building::HitsSegment(const Segment& segment) { return outerBox.IntersectsSegment(segment); }

// Finds where the segment's line enters footprintBox, then the side plane at that point, then the
// storey, whose side record decides the surface. On kSurfaceMissed hit and normal are left
// untouched; both may be null.
std::int32_t Building::ClassifySegment(const Segment& segment, Vector3* hit, Vector3* normal) const {
    // Callers establish that the segment meets the building; one of no
    // length has no direction to meet it by.
    if (!(segment.delta.LengthSquared() > 0.0f)) return kSurfaceMissed;

    Vector3 start = segment.start;
    Vector3 delta = segment.delta;
    if (footprintBox.IntersectsPoint(start)) {
        if (footprintBox.IntersectsPoint(start + delta)) {
            if (normal != nullptr) {
                Vector3 n;
                n.x = RandomUniform() * 2.0f - 1.0f;
                n.y = RandomUniform() * 2.0f - 1.0f;
                n.z = RandomUniform() * 2.0f - 1.0f;
                *normal = n.LengthSquared() > 0.0f ? n.Normalized() : Vector3{0.0f, 0.0f, 1.0f};
            }
            if (hit != nullptr) *hit = start + delta * 0.5f;
            return kSurfaceInside;
        }
        // From the end back: the entry found is where the segment leaves.
        start = start + delta;
        delta = -delta;
    }

    // Only the direction counts from here on: stretched to 10000, the ray also finds an entry
    // beyond the segment's own end, which is why callers must have tested for a meeting first.
    const Segment ray(start, delta.Normalized() * kRayLength);
    Vector3 at;
    if (!footprintBox.SegmentEntry(ray, at)) return kSurfaceMissed;
    if (hit != nullptr) *hit = at;

    std::int32_t side = -1;
    for (std::int32_t i = 0; i < 4; ++i) {
        if (std::fabs(sidePlanes[i].SignedDistance(at)) <= kOnSidePlane) {
            side = i;
            break;
        }
    }
    // The entry is on no side plane, as when the ray comes in through the top, so the normal
    // points up.
    if (side < 0) {
        if (normal != nullptr) *normal = Vector3{0.0f, 0.0f, 1.0f};
        return damageState == 0 ? kSurfaceSolid : kSurfaceOpen;
    }
    if (normal != nullptr) *normal = sidePlanes[side].normal;

    const float h = storeyHeight;
    // The two 0.3 terms cancel, leaving the height above the base in storeys: with base 0, h 3 and
    // z 6.6, (6.6 - 0.9) / 3 + 0.3 = 2.2, which is roof on a building of two storeys.
    const float level = (at.z - 0.3f * h - Base()) / h + 0.3f;
    if (level >= static_cast<float>(storeyCount)) {
        return IsRoofType(roofType) ? kRoofTypes[roofType].surfaceClass : kSurfaceSolid;
    }
    if (storeys.empty()) return kSurfaceSolid;
    // The storey is looked up 0.3 of a storey below the hit, so z 3.6 with h 3 is looked up at
    // 2.7; min keeps the index from running past the last record.
    const std::int32_t s =
        std::min(StoreyAtHeight(at.z - 0.3f * h, true), static_cast<std::int32_t>(storeys.size()) - 1);
    const BuildingSide& record = storeys[static_cast<std::size_t>(s)].sides[side];
    // The order ranks the answers: a missing facade outranks the balcony, a balcony outranks the
    // openings behind it, and an open door or hole counts as a window.
    if (IsWallLayout(record.layout) && kWallLayouts[record.layout].noFacade) return kSurfaceOpen;
    if (record.balcony != 0 && IsBalconyType(record.balcony)) return kBalconyTypes[record.balcony].surfaceClass;
    if (LayoutHasWindow(record.layout)) return kSurfaceWindow;
    for (const BuildingExit& exit : record.exits) {
        if (exit.IsOpenPassage()) return kSurfaceWindow;
    }
    return kSurfaceSolid;
}

std::int32_t Building::StoreyBlocksSegment(const Vector3& from, std::int32_t storey, const Vector3& to, Vector3* hit,
                                           Vector3* normal) const {
    // The heights of from and to are ignored. The test runs 0.4 of a storey above the floor so
    // that ClassifySegment, looking 0.3 lower, still lands in this storey: with base 0, h 3 and
    // storey 2, z is 7.2 and the lookup is at 6.3.
    const float z = Base() + (static_cast<float>(storey) + 0.4f) * storeyHeight;
    const Vector3 a{from.x, from.y, z};
    const Vector3 b{to.x, to.y, z + 0.1f};
    return ClassifySegment(Segment(a, b - a), hit, normal);
}

void Building::SnapToSidePlane(Vector3& hit, const Segment& segment) const {
    std::int32_t storey = 0, side = 0;
    NearestSide(hit, storey, side);
    const Plane& plane = sidePlanes[side];
    if (std::fabs(plane.SignedDistance(hit)) > kSnapDistance) return;
    Vector3 onPlane;
    // The hit slides along the segment's line, not straight to the wall; when no crossing is found
    // it stays as it was.
    if (plane.IntersectLine(segment, onPlane)) hit = onPlane;
}

void Building::StoreyPoint(std::int32_t storey, Vector3& out, const Vector3* toward, bool randomize) const {
    const float z = Base() + static_cast<float>(storey) * storeyHeight;
    if (toward == nullptr) {
        out = Vector3{position.x, position.y, z};
        return;
    }

    Vector3 mids[4];
    bool touches[4];
    for (int i = 0; i < 4; ++i) {
        mids[i] = (corners[i] + corners[(i + 1) % 4]) * 0.5f;
        touches[i] = SideTouchesOtherBuilding(mids[i], *this);
    }
    int side = -1;
    // The second pass runs only when all four sides touch another building, and it takes its first
    // side whatever the distance, so side is 0 to 3 afterwards.
    for (int pass = 0; pass < 2 && side < 0; ++pass) {
        // First among the sides free of other buildings, then among all.
        float best = 0.0f;
        for (int i = 0; i < 4; ++i) {
            if (pass == 0 && touches[i]) continue;
            const float d = GroundDistanceSquared(mids[i], *toward);
            if (side < 0 || d < best) {
                best = d;
                side = i;
            }
        }
    }

    const Vector3& s = corners[side];
    const Vector3& e = corners[(side + 1) % 4];
    const Vector3 facing = *toward - position;
    const float midAngle = GroundAngleBetween(mids[side] - position, facing);
    Vector3 point = mids[side];
    Vector3 spread;
    // A corner nearer in angle to the target than the middle replaces it, unless another building
    // touches it. The spread then follows either wall of that corner: for side 1, from corner 1 to
    // corner 0 or 2. The draw is made even without randomize.
    if (GroundAngleBetween(s - position, facing) < midAngle && !SideTouchesOtherBuilding(s, *this)) {
        point = s;
        spread = DrawOneOfTwo() == 0 ? corners[(side + 3) % 4] : e;
    } else if (GroundAngleBetween(e - position, facing) < midAngle && !SideTouchesOtherBuilding(e, *this)) {
        point = e;
        spread = DrawOneOfTwo() == 0 ? s : corners[(side + 2) % 4];
    } else {
        spread = DrawOneOfTwo() == 0 ? s : e;
    }
    if (randomize) {
        const float f = RandomUniform();
        point += (spread - point) * f;
    }
    point.MoveToward(position, kStoreyPointInset, true);
    point.z = z;
    out = point;
}

bool Building::ContainsPoint3D(const Vector3& point, bool clampHeight) const {
    Vector3 p = point;
    const float base = Base();
    const float top = Height(true, true);
    if (clampHeight) p.z = std::clamp(p.z, base + 0.1f, std::max(base + 0.1f, top - 0.1f));
    if ((p - bounds.centre).LengthSquared() > bounds.radius * bounds.radius) return false;
    if (!ContainsPoint(p.x, p.y, true)) return false;
    if (p.z < base || p.z > top) return false;

    const Vector3 local = worldToLocal.TransformPoint(p);
    // Adding 0.5 and cutting rounds to the nearest cell: 2.6 becomes 3.1, cell 3. The cut goes
    // toward zero, so an fx of -0.7 still counts as cell 0. The negated test also turns away NaN
    // before the cast.
    const float fx = local.x + 0.5f;
    const float fy = local.y + 0.5f;
    if (!(fx > -1.0f && fy > -1.0f && fx < static_cast<float>(gridWidth) && fy < static_cast<float>(gridDepth))) {
        return false;
    }
    const std::int32_t cx = static_cast<std::int32_t>(fx);
    const std::int32_t cy = static_cast<std::int32_t>(fy);

    const std::int32_t n = static_cast<std::int32_t>(storeys.size());
    if (n == 0) return false;
    // The 0.01 lifts a point just under a floor onto it: 2.98 above the base with a storey height
    // of 3 gives 1.003, storey 1.
    std::int32_t s = static_cast<std::int32_t>((p.z - base) / storeyHeight + 0.01f);
    if (s >= n) {
        if (!clampHeight) return false;
        s = n - 1;
    }
    const BuildingStorey& storeyRecord = storeys[static_cast<std::size_t>(std::max(s, 0))];
    if (!storeyRecord.cells) return false;
    // Wall cells count as inside; At also returns kOutside for a cell off the grid.
    return storeyRecord.cells->At(cx, cy) != BuildingCellGrid::kOutside;
}
