/*
 * Builds four vehicle models out of plain boxes, each at a full and a coarse level, and writes
 * them with one texture atlas per vehicle. Each maker fills a Model with parts that name their
 * parent, starting with the hull as the root, then sets pivots and named points on them and calls
 * Write last. Boxes, pivots and points are all given in the coordinates of the whole vehicle, with
 * +x forward, +y to the left and the ground at z = 0. Part and point names tie the model to its
 * users, so they matter as much as the shapes.
 */
#include "VehicleModels.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DataFiles.h"
#include "ModelTools.h"
#include "model/RigidMesh.h"

namespace datamaker {

namespace {

// Texture cells of the vehicles' atlases.
enum VehicleCell { kPaint = 0, kPaintDark = 1, kPaintLight = 2, kRubber = 3, kMetal = 4 };

// A vehicle model being made: parts of boxes under one texture, pivots and
// named points. Small parts are left out of the coarse level.
class Model {
public:
    // The name serves twice: as the texture name of every part and as the stem of the model file.
    // The atlas written for the vehicle must therefore carry the same name.
    Model(std::string name, bool coarse) : name_(std::move(name)), coarse_(coarse) {}

    // Parts are kept in the order they are added, and Write treats the first as the root, so the
    // hull has to come first. The pointer returned is how the makers add pivots and points to a
    // part afterwards.
    RigidMesh* Add(const std::string& part, const std::string& parent, const BoxMesh& boxes) {
        return Part(parts_, part, parent, name_, boxes);
    }
    RigidMesh* Box(const std::string& part, const std::string& parent, const Vector3& lo, const Vector3& hi,
                   int cell) {
        return Add(part, parent, OneBox(lo, hi, cell));
    }
    // A part only the full level has.
    void Detail(const std::string& part, const std::string& parent, const Vector3& lo, const Vector3& hi, int cell) {
        // Nothing is returned, since at the coarse level there is no part to return. A part that
        // needs a pivot or a point, or that is another part's parent, has to be made with Box
        // instead.
        if (!coarse_) Box(part, parent, lo, hi, cell);
    }
    // The point is not relative to the part's pivot: a muzzle at the end of a barrel takes the
    // same x as the end of the barrel's box.
    static void Spot(RigidMesh* mesh, const std::string& spot, const Vector3& at) {
        HotSpot h;
        h.name = spot;
        h.transform.SetTranslation(at.x, at.y, at.z);
        mesh->hotSpots.push_back(h);
    }
    // Rotations of the part turn it about this point.
    static void Pivot(RigidMesh* mesh, const Vector3& at) {
        // The two frames must stay each other's inverse, which for a pure shift means the negated
        // point. Changing one without the other would displace the part.
        mesh->jointFrame.SetTranslation(at.x, at.y, at.z);
        mesh->inverseJointFrame.SetTranslation(-at.x, -at.y, -at.z);
    }
    // A hatch leaf hinged at its edge, its occupant's point and the point
    // outside where he steps down.
    void Hatch(RigidMesh* hull, std::int32_t index, const Vector3& lo, const Vector3& hi, const Vector3& ground) {
        // Index 0 gives "hatch" and index 1 gives "hatch2", and both points take the same suffix.
        // The hinge lies at the low x, low y corner of the leaf's top, and the occupant's point
        // 0.6 below the middle of its underside. A leaf from (-0.6, 0.45, 2.35) to (0.0, 1.05,
        // 2.4) thus turns about (-0.6, 0.45, 2.4) and has its point at (-0.3, 0.75, 1.75).
        const std::string suffix = index > 0 ? std::to_string(index + 1) : "";
        RigidMesh* leaf = Box("hatch" + suffix, "hull", lo, hi, kPaintDark);
        Pivot(leaf, {lo.x, lo.y, hi.z});
        Spot(hull, "hatchpoint" + suffix, {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, lo.z - 0.6f});
        Spot(hull, "groundpoint" + suffix, ground);
    }
    // The root's bounds hold every part, so that the vehicle is sized by the
    // whole model.
    bool Write(const std::filesystem::path& folder) {
        std::vector<Vector3> points;
        for (const RigidMesh* part : parts_) {
            // Positions are a flat run of x, y, z, so three numbers make one vertex.
            for (std::size_t i = 0; i + 2 < part->positions.size(); i += 3) {
                points.emplace_back(part->positions[i], part->positions[i + 1], part->positions[i + 2]);
            }
        }
        // The fit sees just the parts present now, so anything added after this call would be
        // outside the bounds. At least one part must exist, or there is no front to take.
        parts_.front()->nodeBounds.FitPoints(points.data(), static_cast<int>(points.size()));
        return WriteModel(folder / (name_ + (coarse_ ? "-lod-1.mdr" : ".mdr")), parts_);
    }

private:
    std::string name_;
    bool coarse_;
    std::vector<RigidMesh*> parts_;
};

// The first of a series has no number and the second is 2: 0 gives "extra", 1 gives "extra2" and
// 10 gives "extra11".
std::string Numbered(const char* role, int number) {
    return number > 0 ? role + std::to_string(number + 1) : std::string(role);
}

// A wheel of the radius standing on the ground at (x, y).
void Wheel(Model& m, int number, float x, float y, float radius, float half) {
    // The number is used as it is given, so callers count from 1. The box reaches from the ground
    // to twice the radius and turns about its middle: a radius of 0.55 gives a height of 1.1 and
    // an axle at 0.55.
    RigidMesh* wheel = m.Box("wheel" + std::to_string(number), "hull", {x - radius, y - half, 0.0f},
                             {x + radius, y + half, 2.0f * radius}, kRubber);
    Model::Pivot(wheel, {x, y, radius});
}

// The track's runs as the vehicle bends them: the vertices of its bottom
// (the lower run, direction +y) and of its top (the upper run, +z).
void TrackRuns(RigidMesh* track) {
    // The z values sit at 2, 5, 8 and so on. The first one starts both searches, so the mesh must
    // have at least one vertex.
    float bottom = track->positions[2];
    float top = bottom;
    for (std::size_t i = 2; i < track->positions.size(); i += 3) {
        bottom = std::min(bottom, track->positions[i]);
        top = std::max(top, track->positions[i]);
    }
    for (const auto& [z, direction] : {std::pair{bottom, Vector3(0.0f, 1.0f, 0.0f)},
                                       std::pair{top, Vector3(0.0f, 0.0f, 1.0f)}}) {
        VertexGroup run;
        // The group stores raw 32-bit words, so the float's bit pattern is kept. A plain
        // conversion would store the integer 1 for 1.0f instead of 0x3f800000.
        run.values[0] = std::bit_cast<std::uint32_t>(direction.x);
        run.values[1] = std::bit_cast<std::uint32_t>(direction.y);
        run.values[2] = std::bit_cast<std::uint32_t>(direction.z);
        for (std::size_t i = 2; i < track->positions.size(); i += 3) {
            // The exact comparison works because bottom and top were copied from this same array.
            // Dividing the index of a z value by 3 gives its vertex: 2 gives 0 and 5 gives 1.
            if (track->positions[i] == z) run.members.push_back(static_cast<std::uint32_t>(i / 3));
        }
        track->vertexGroups.push_back(std::move(run));
    }
}

// The carrier (row 2): driver front left, commander at the weapon station,
// eleven passengers in the rear compartment.
bool MakeCarrier(const std::filesystem::path& folder, bool coarse) {
    Model m("stryker", coarse);
    BoxMesh body;
    body.Box({-3.45f, -1.35f, 0.55f}, {2.8f, 1.35f, 2.1f}, kPaint);
    // The nose is a second box of the hull mesh and not a Detail part, so the hull exists at both
    // levels and just loses this box at the coarse one.
    if (!coarse) body.Box({2.8f, -1.25f, 0.7f}, {3.45f, 1.25f, 1.7f}, kPaintDark);
    RigidMesh* hull = m.Add("hull", "", body);
    RigidMesh* station = m.Box("mount", "hull", {-0.6f, -0.45f, 2.1f}, {0.4f, 0.45f, 2.5f}, kPaintLight);
    // The station turns about the middle of its base, and the gun below about its rear end at the
    // height of the barrel's axis. As the gun is a child of the mount, it follows the station
    // round.
    Model::Pivot(station, {-0.1f, 0.0f, 2.1f});
    RigidMesh* gun = m.Box("weapon", "mount", {0.4f, -0.06f, 2.24f}, {1.9f, 0.06f, 2.36f}, kMetal);
    Model::Pivot(gun, {0.4f, 0.0f, 2.3f});
    Model::Spot(gun, "muzzle", {1.9f, 0.0f, 2.3f});
    Model::Spot(gun, "weapon muzzle", {1.9f, 0.0f, 2.3f});
    // Wheels 1 to 4 run from front to back on the left and 5 to 8 on the right, at x = 2.2, 0.75,
    // -0.7 and -2.15.
    for (int i = 0; i < 8; ++i) Wheel(m, i + 1, 2.2f - 1.45f * static_cast<float>(i % 4), i < 4 ? 1.2f : -1.2f, 0.55f, 0.25f);
    for (int i = 0; i < 4; ++i) {
        const float y = i % 2 == 0 ? 1.0f : -1.0f;
        const float x = i < 2 ? 0.9f : 1.2f;
        m.Detail("smoke" + std::to_string(i + 1), "hull", {x, y - 0.1f, 2.1f}, {x + 0.2f, y + 0.1f, 2.3f}, kMetal);
    }
    for (int i = 0; i < 3; ++i) {
        const float x = -2.8f + 1.0f * static_cast<float>(i);
        m.Detail("gear" + std::to_string(i + 1), "hull", {x, 1.35f, 1.4f}, {x + 0.7f, 1.5f, 1.9f}, kPaintDark);
    }
    m.Detail("mudguard", "hull", {1.5f, 1.35f, 1.1f}, {2.9f, 1.5f, 1.2f}, kPaintDark);
    Model::Spot(hull, "exhaust", {-3.45f, 1.0f, 1.8f});
    Model::Spot(hull, "driver", {2.3f, 0.7f, 1.2f});
    // Three heights over one spot; the last, at 2.2, is above the roof, which lies at 2.1.
    Model::Spot(hull, "commander a", {-0.1f, -0.4f, 1.2f});
    Model::Spot(hull, "commander b", {-0.1f, -0.4f, 1.7f});
    Model::Spot(hull, "commander c", {-0.1f, -0.4f, 2.2f});
    for (int n = 0; n < 11; ++n) {
        // Two places share each row, one on either side. The eleventh (n = 10) sits alone on the
        // left at x = -3.25, still inside the rear wall at -3.45, so one more row would not fit.
        const float x = -1.0f - 0.45f * static_cast<float>(n / 2);
        const float y = n % 2 == 0 ? 0.8f : -0.8f;
        Model::Spot(hull, Numbered("extra", n), {x, y, 1.1f});
    }
    // Driver's and commander's hatches, the rear ramp, two roof hatches of
    // two leaves (the second leaf "b") and one of one.
    m.Hatch(hull, 0, {2.0f, 0.4f, 2.1f}, {2.6f, 1.0f, 2.15f}, {2.3f, 2.0f, 0.0f});
    m.Hatch(hull, 1, {-0.4f, -0.9f, 2.1f}, {0.2f, -0.3f, 2.15f}, {-0.1f, -2.0f, 0.0f});
    m.Hatch(hull, 2, {-3.5f, -0.9f, 0.6f}, {-3.45f, 0.9f, 1.9f}, {-4.4f, 0.0f, 0.0f});
    // The second leaf is a plain box, because Hatch would give it a hinge and another pair of
    // points. The opening keeps one hatchpoint and one groundpoint, those of "hatch4", and the
    // leaves meet at x = -1.6.
    m.Box("hatch4b", "hull", {-1.6f, 0.5f, 2.1f}, {-1.3f, 1.1f, 2.15f}, kPaintDark);
    m.Hatch(hull, 3, {-1.9f, 0.5f, 2.1f}, {-1.6f, 1.1f, 2.15f}, {-1.7f, 2.0f, 0.0f});
    m.Box("hatch5b", "hull", {-1.6f, -1.1f, 2.1f}, {-1.3f, -0.5f, 2.15f}, kPaintDark);
    m.Hatch(hull, 4, {-1.9f, -1.1f, 2.1f}, {-1.6f, -0.5f, 2.15f}, {-1.7f, -2.0f, 0.0f});
    m.Hatch(hull, 5, {-2.8f, -0.3f, 2.1f}, {-2.3f, 0.3f, 2.15f}, {-2.5f, 2.0f, 0.0f});
    return m.Write(folder);
}

// The tank (row 1): tracks and road wheels, turret, main gun and coaxial
// gun on the mantlet, the loader's and the commander's machine guns.
bool MakeTank(const std::filesystem::path& folder, bool coarse) {
    Model m("m1a2sep", coarse);
    BoxMesh body;
    body.Box({-3.95f, -1.3f, 0.45f}, {3.95f, 1.3f, 1.5f}, kPaint);
    if (!coarse) body.Box({3.2f, -1.3f, 0.3f}, {3.95f, 1.3f, 0.45f}, kPaintDark);
    RigidMesh* hull = m.Add("hull", "", body);
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? 1.55f : -1.55f;
        // The runs are collected right after the box is made, at both levels. The box has just two
        // heights, 0.0 and 0.9, so every vertex falls into one run or the other.
        TrackRuns(m.Box(side == 0 ? "track" : "track2", "hull", {-3.95f, y - 0.28f, 0.0f},
                        {3.95f, y + 0.28f, 0.9f}, kRubber));
        for (int i = 0; i < 7; ++i) {
            // The left side takes wheels 1 to 7 and the right side 8 to 14, both from front to
            // back.
            Wheel(m, side * 7 + i + 1, 2.9f - 0.97f * static_cast<float>(i), y, 0.36f, 0.2f);
        }
        m.Detail(side == 0 ? "skirt" : "skirt2", "hull", {-3.6f, y + 0.28f, 0.4f}, {3.6f, y + 0.33f, 1.0f},
                 kPaintDark);
    }
    RigidMesh* turret = m.Box("turret", "hull", {-2.2f, -1.6f, 1.5f}, {1.6f, 1.6f, 2.35f}, kPaintLight);
    Model::Pivot(turret, {0.0f, 0.0f, 1.5f});
    RigidMesh* mantlet = m.Box("mount", "turret", {1.6f, -0.45f, 1.65f}, {2.0f, 0.45f, 2.15f}, kPaint);
    // The pivot has the height of the barrel's axis, 1.9, so raising the mantlet swings the main
    // gun about its own line. The coaxial gun is also a child of the mount and follows the same
    // movement.
    Model::Pivot(mantlet, {1.7f, 0.0f, 1.9f});
    RigidMesh* gun = m.Box("weapon", "mount", {2.0f, -0.09f, 1.81f}, {7.1f, 0.09f, 1.99f}, kMetal);
    Model::Pivot(gun, {2.0f, 0.0f, 1.9f});
    Model::Spot(gun, "weapon muzzle", {7.1f, 0.0f, 1.9f});
    RigidMesh* coax = m.Box("weapon4", "mount", {2.0f, 0.25f, 1.75f}, {2.3f, 0.31f, 1.81f}, kMetal);
    Model::Spot(coax, "weapon4 muzzle", {2.3f, 0.28f, 1.78f});
    // The loader's ring (mount2), its cradle (mount3) and gun (weapon3);
    // the commander's (mount4, mount5, weapon2).
    const struct {
        const char* ring;
        const char* cradle;
        const char* weapon;
        float y;
    } stations[2] = {{"mount2", "mount3", "weapon3", -0.8f}, {"mount4", "mount5", "weapon2", 0.75f}};
    // Each station is a chain: the ring hangs on the turret, the cradle on the ring and the weapon
    // on the cradle. The ring turns about its centre and the cradle about the height of the
    // barrel, 2.55. The weapon has no pivot of its own and moves with its parents.
    for (const auto& s : stations) {
        RigidMesh* ring = m.Box(s.ring, "turret", {-0.7f, s.y - 0.4f, 2.35f}, {0.1f, s.y + 0.4f, 2.45f}, kPaint);
        Model::Pivot(ring, {-0.3f, s.y, 2.35f});
        RigidMesh* cradle = m.Box(s.cradle, s.ring, {0.0f, s.y - 0.1f, 2.45f}, {0.2f, s.y + 0.1f, 2.65f}, kMetal);
        Model::Pivot(cradle, {0.1f, s.y, 2.55f});
        RigidMesh* weapon = m.Box(s.weapon, s.cradle, {0.2f, s.y - 0.03f, 2.52f}, {1.1f, s.y + 0.03f, 2.58f}, kMetal);
        Model::Spot(weapon, std::string(s.weapon) + " muzzle", {1.1f, s.y, 2.55f});
    }
    for (int i = 0; i < 4; ++i) {
        // Here the first two share the left side and the last two the right, with x changing
        // within each pair.
        const float y = i < 2 ? 1.6f : -1.6f;
        const float x = 0.9f + 0.25f * static_cast<float>(i % 2);
        m.Detail("smoke" + std::to_string(i + 1), "turret", {x, y - 0.08f, 2.1f}, {x + 0.18f, y + 0.08f, 2.3f},
                 kMetal);
    }
    m.Detail("gear1", "turret", {-2.7f, -1.2f, 1.7f}, {-2.2f, 1.2f, 2.2f}, kPaintDark);
    Model::Spot(hull, "exhaust", {-3.95f, 0.6f, 1.2f});
    Model::Spot(hull, "exhaust2", {-3.95f, -0.6f, 1.2f});
    Model::Spot(hull, "driver", {2.9f, 0.0f, 0.9f});
    Model::Spot(hull, "commander a", {-0.3f, 0.75f, 1.6f});
    Model::Spot(hull, "commander b", {-0.3f, 0.75f, 2.0f});
    Model::Spot(hull, "commander c", {-0.3f, 0.75f, 2.4f});
    Model::Spot(hull, "gunner", {0.4f, 0.75f, 1.5f});
    Model::Spot(hull, "loader a", {-0.3f, -0.8f, 1.6f});
    Model::Spot(hull, "loader bc", {-0.3f, -0.8f, 2.4f});
    m.Hatch(hull, 0, {-0.6f, 0.45f, 2.35f}, {0.0f, 1.05f, 2.4f}, {-0.3f, 2.6f, 0.0f});
    m.Hatch(hull, 1, {-0.6f, -1.1f, 2.45f}, {0.0f, -0.5f, 2.5f}, {-0.3f, -2.6f, 0.0f});
    // The occupant's point worked out from this leaf is (2.9, 0.0, 0.9), exactly the "driver"
    // point above, so move both together.
    m.Hatch(hull, 2, {2.6f, -0.3f, 1.5f}, {3.2f, 0.3f, 1.55f}, {3.0f, 2.6f, 0.0f});
    return m.Write(folder);
}

// The armoured truck (row 9): cab, bed, a ring mount above the cab, six
// wheels (the front two steer).
bool MakeTruck(const std::filesystem::path& folder, bool coarse) {
    Model m("mtvr-armored", coarse);
    BoxMesh body;
    body.Box({1.8f, -1.2f, 0.9f}, {4.0f, 1.2f, 2.6f}, kPaint);
    // The bed begins at x = 1.8, where the cab ends, so changing one length means changing the
    // other.
    body.Box({-4.0f, -1.25f, 0.9f}, {1.8f, 1.25f, 2.1f}, kPaintLight);
    if (!coarse) body.Box({-4.0f, -0.5f, 0.6f}, {4.0f, 0.5f, 0.9f}, kMetal);
    RigidMesh* hull = m.Add("hull", "", body);
    RigidMesh* ring = m.Box("turret", "hull", {2.4f, -0.6f, 2.6f}, {3.6f, 0.6f, 2.9f}, kPaintDark);
    Model::Pivot(ring, {3.0f, 0.0f, 2.6f});
    RigidMesh* cradle = m.Box("mount", "turret", {3.3f, -0.1f, 2.9f}, {3.5f, 0.1f, 3.1f}, kMetal);
    Model::Pivot(cradle, {3.4f, 0.0f, 3.0f});
    RigidMesh* gun = m.Box("weapon", "mount", {3.5f, -0.03f, 2.97f}, {4.4f, 0.03f, 3.03f}, kMetal);
    Model::Spot(gun, "weapon muzzle", {4.4f, 0.0f, 3.0f});
    const float axles[3] = {3.0f, -1.6f, -3.0f};
    // Wheels are numbered by axle, left before right: 1 and 2 are at x = 3.0, 3 and 4 at -1.6, 5
    // and 6 at -3.0. A different order would put the steering wheels' numbers on another axle.
    for (int i = 0; i < 6; ++i) Wheel(m, i + 1, axles[i / 2], i % 2 == 0 ? 1.05f : -1.05f, 0.6f, 0.2f);
    m.Detail("gear1", "hull", {-3.6f, 1.25f, 1.2f}, {-2.6f, 1.4f, 1.8f}, kPaintDark);
    Model::Spot(hull, "exhaust", {1.9f, 1.25f, 2.8f});
    Model::Spot(hull, "driver", {3.2f, 0.55f, 1.5f});
    Model::Spot(hull, "commander", {3.2f, -0.55f, 1.5f});
    Model::Spot(hull, "machinegunner", {3.0f, 0.0f, 2.7f});
    for (int n = 0; n < 16; ++n) {
        // Eight rows of two, from x = 1.3 back to -3.25, which keeps all sixteen places on the bed
        // between 1.8 and -4.0.
        const float x = 1.3f - 0.65f * static_cast<float>(n / 2);
        Model::Spot(hull, Numbered("extra", n), {x, n % 2 == 0 ? 0.8f : -0.8f, 1.3f});
    }
    // The first two leaves are doors flat against the sides of the cab and the third closes the
    // rear of the bed; each groundpoint lies outside its own opening.
    m.Hatch(hull, 0, {2.6f, 1.2f, 1.2f}, {3.6f, 1.25f, 2.4f}, {3.1f, 2.1f, 0.0f});
    m.Hatch(hull, 1, {2.6f, -1.25f, 1.2f}, {3.6f, -1.2f, 2.4f}, {3.1f, -2.1f, 0.0f});
    m.Hatch(hull, 2, {-4.05f, -1.2f, 1.0f}, {-4.0f, 1.2f, 2.1f}, {-5.0f, 0.0f, 0.0f});
    return m.Write(folder);
}

// The emplacement (row 28): a low bunker with its gun in the front
// embrasure, the crew behind it and riflemen at the slits.
bool MakeEmplacement(const std::filesystem::path& folder, bool coarse) {
    Model m("bunker-pk", coarse);
    BoxMesh body;
    body.Box({-2.15f, -2.15f, 0.0f}, {2.15f, 2.15f, 1.2f}, kPaint);
    body.Box({-2.3f, -2.3f, 1.2f}, {2.3f, 2.3f, 1.6f}, kPaintDark);
    RigidMesh* hull = m.Add("hull", "", body);
    // The pintle stands inside the front wall at x = 2.15, and the barrel passes through it to
    // 2.9.
    RigidMesh* pintle = m.Box("mount", "hull", {1.8f, -0.1f, 0.9f}, {2.0f, 0.1f, 1.1f}, kMetal);
    Model::Pivot(pintle, {1.9f, 0.0f, 1.0f});
    RigidMesh* gun = m.Box("weapon", "mount", {2.0f, -0.03f, 0.97f}, {2.9f, 0.03f, 1.03f}, kMetal);
    Model::Spot(gun, "weapon muzzle", {2.9f, 0.0f, 1.0f});
    m.Detail("gear1", "hull", {-1.5f, -2.4f, 0.0f}, {-0.5f, -2.15f, 0.5f}, kPaintLight);
    Model::Spot(hull, "machinegunner", {1.3f, 0.0f, 0.5f});
    Model::Spot(hull, "loader", {1.3f, 0.6f, 0.5f});
    for (int n = 0; n < 7; ++n) {
        // Each place has its own x here, unlike the paired rows of the vehicles, so the seven
        // alternate between the sides from 1.0 back to -1.7.
        const float x = 1.0f - 0.45f * static_cast<float>(n);
        Model::Spot(hull, Numbered("extra", n), {x, n % 2 == 0 ? 1.4f : -1.4f, 0.5f});
    }
    m.Hatch(hull, 0, {-2.2f, -0.4f, 0.0f}, {-2.15f, 0.4f, 1.1f}, {-3.0f, 0.0f, 0.0f});
    return m.Write(folder);
}

}  // namespace

bool MakeVehicleModels(const std::filesystem::path& models) {
    // Both levels come from the same makers, so a changed shape reaches both files. The first
    // model that can't be written ends the work, and the atlases are then not written.
    for (bool coarse : {false, true}) {
        if (!MakeCarrier(models, coarse) || !MakeTank(models, coarse) || !MakeTruck(models, coarse) ||
            !MakeEmplacement(models, coarse)) {
            return false;
        }
    }
    // The five colours follow the order of VehicleCell: paint, dark paint, light paint, rubber,
    // metal. Both levels of a vehicle use the one atlas.
    return WriteAtlas(models / "stryker.bmp", {0x5a6048, 0x4c5240, 0x60664e, 0x222222, 0x1a1a1a}) &&
           WriteAtlas(models / "m1a2sep.bmp", {0x9a8a64, 0x7c6e50, 0xa89a74, 0x222222, 0x2a2a2a}) &&
           WriteAtlas(models / "mtvr-armored.bmp", {0x8c8060, 0x6e6448, 0x9c9070, 0x1e1e1e, 0x2a2a2a}) &&
           WriteAtlas(models / "bunker-pk.bmp", {0x6a5a40, 0x4a3e2c, 0x7a6a50, 0x222222, 0x2a2a2a});
}

}  // namespace datamaker
