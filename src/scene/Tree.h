#pragma once
// A tree or bush of the battle map: a world object of one of the nine
// species standing on the terrain, with its trunk and crown capsules, the
// values sight, fire and cover read, its fall state and the record the map
// layers of a saved battle keep. Its model, leaves and drawing join with the
// scene's tree drawing.
#include <cstdint>

#include "gfx/Capsule.h"
#include "map/LocationTree.h"
#include "model/WorldObject.h"
#include "scene/TreeSpecies.h"

class Stream;
class Terrain;

class Tree final : public WorldObject, public LocationTree {
public:
    static constexpr std::uint32_t kRecordBytes = 15;

    // At (x, y) on the terrain's ground (height 0 without one), with its
    // number in its group as the distance class.
    Tree(float x, float y, std::int32_t distanceClass, const Terrain* terrain, const TreeSpeciesRow& species);
    ~Tree() = default;

    // A tree of the map layers: f32 x, f32 y, the distance class byte and
    // the f32 fall progress, after the species index the map read first.
    // Null, with nothing read past what was short, when the record is cut
    // short or holds a value that is not finite, a distance class above 2 or a
    // fall outside 0 .. 1.
    static Tree* FromStream(Stream& stream, const Terrain* terrain, const TreeSpeciesRow& species);
    // The stored species index; false when short.
    static bool ReadSpeciesIndex(Stream& stream, std::int16_t& out);
    // i16 species, f32 x, f32 y, distance class, f32 fall progress.
    void WriteState(Stream& stream) const;

    // The cover; 0 once fallen.
    float CoverValue() const override { return fallProgress >= 1.0f ? 0.0f : cover; }
    const Sphere& SightBounds() const override { return bounds; }
    const Capsule& TrunkCapsule() const override { return trunk; }
    float SightFactor() const override { return sightFactor; }
    float FallProgress() const override { return fallProgress; }
    float BaseX() const override { return position.x; }
    float BaseY() const override { return position.y; }
    // Fall progress 0, then advanced by amount, held to 0 .. 1 (a value that
    // is not a number leaves it standing).
    void StartFall(float amount) override;
    bool AdvanceFall(float amount, bool& crossedHalf) override;
    float ClampToTrunkHeight(float z) const override;

    // The trunk and crown for a model h metres tall (r the species' capsule
    // radius): both rise from the ground point, the trunk max(0.1, h - r)
    // with radius r, the crown max(0.1, h - 2.5 r) with radius 2.5 r; the
    // bounds sphere encloses both. A tree without a model has height 0 and
    // the shortest capsules.
    void ShapeForHeight(float h);

    Capsule trunk;
    Capsule crown;
    float sightFactor = 0.0f;
    float fireTransmission = 1.0f;
    float cover = 0.0f;
    float fallProgress = 0.0f;  // 0 standing, 1 fallen
    float fallRate = 1.0f;
    float drawDistance = 0.0f;
    std::int32_t speciesIndex = 0;
    std::uint8_t distanceClass = 0;  // 0 to 2
    // A lone tree with two or more lone trees within 20 m (set by the map).
    std::uint8_t crowded = 0;

private:
    void Build(float x, float y, std::int32_t cls, const Terrain* terrain, const TreeSpeciesRow& species);

    float capsuleRadius_ = 0.0f;
};
