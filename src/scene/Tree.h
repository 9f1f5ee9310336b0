#pragma once
// A tree or bush of the battle map: a world object of one of the nine
// species standing on the terrain, with its rigid model (trunk, branches and
// twigs), the cloud of leaf sprites grown from the model's twig meshes, an
// impostor sprite for distant views, its trunk and crown capsules, the
// values sight, fire and cover read, its fall state and the record the map
// layers of a saved battle keep.
//
// Leaves and heading are drawn from the program's one generator every time
// a tree is built (several draws per leaf), so the same record builds the
// same tree with new leaves; nothing of them is saved.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Capsule.h"
#include "gfx/TextureRef.h"
#include "map/LocationTree.h"
#include "model/ModelNode.h"
#include "model/WorldObject.h"
#include "scene/TreeSpecies.h"

class Sprite;
class Stream;
class Terrain;

class Tree final : public WorldObject, public LocationTree {
public:
    static constexpr std::uint32_t kRecordBytes = 15;
    // One per 9-degree sector of the bearing from the eye to the tree.
    static constexpr std::size_t kDirectionSectors = 40;
    static constexpr std::uint8_t kUnobstructed = 255;
    // The most leaves one tree grows, whatever its model's rates ask.
    static constexpr std::size_t kMostLeaves = 1024;

    // Asks for a tree whose leaves are placed later (FinishLeaves).
    struct LeavesLater {};

    // At (x, y) on the terrain's ground (height 0 without one), with its
    // number in its group as the distance class, built from the species.
    Tree(float x, float y, std::int32_t distanceClass, const Terrain* terrain, const TreeSpeciesRow& species);
    // The same with its leaves drawn but not yet made: FinishLeaves makes
    // their sprites, clumps them and places them, with the tree's bounds.
    // The random draws and the texture loads all come first, so a map builds
    // its trees one after the other and finishes them on several threads,
    // with the same trees.
    Tree(float x, float y, std::int32_t distanceClass, const Terrain* terrain, const TreeSpeciesRow& species,
         LeavesLater);
    // Makes and places the leaves of a tree made with LeavesLater (nothing
    // for one that is finished): no draws, no GL, no texture cache, only
    // this tree's own objects.
    void FinishLeaves();
    // The leaves, the impostor, then the model.
    ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // A tree of the map layers: f32 x, f32 y, the distance class byte and
    // the f32 fall progress, after the species index the map read first.
    // Null, with nothing built, when the record is cut short or holds a
    // value that is not finite, a distance class above 2 or a fall outside
    // 0 .. 1. Its height comes from the terrain, never from the record.
    static Tree* FromStream(Stream& stream, const Terrain* terrain, const TreeSpeciesRow& species);
    // The same, its leaves left for FinishLeaves.
    static Tree* FromStream(Stream& stream, const Terrain* terrain, const TreeSpeciesRow& species, LeavesLater);
    // The stored species index; false when short. The caller refuses an
    // index outside the species table.
    static bool ReadSpeciesIndex(Stream& stream, std::int16_t& out);
    // i16 species, f32 x, f32 y, distance class, f32 fall progress.
    void WriteState(Stream& stream) const;

    // The cover; 0 once fallen.
    float CoverValue() const override { return fallProgress >= 1.0f ? 0.0f : cover; }
    // The share of fire let through; 1 once fallen.
    float FireTransmission() const override { return fallProgress >= 1.0f ? 1.0f : fireTransmission; }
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

    // The draw under gTreeDrawContext (scene/TreeDrawing.h), which the map's
    // tree drawing sets for this tree: the impostor beyond the impostor
    // distance (none while picking, with the foliage off or once the leaves
    // have fallen away); nearer, the model (in full, or its first level of
    // detail without its child nodes once the leaves thin) while within the
    // full-model distance, and the leaves that the distance, the direction's
    // neighbours, the fall and the pass leave, swaying in the context's
    // wind. In the shadow depth pass two leaves of three, none that fade,
    // and nothing beyond twice the distance where the leaves have thinned.
    void Draw(float alpha) override;
    // Once: each leaf's colour darkened by 0.96 for every other leaf nearer
    // the sun point (gSunDirection x 0.001) within half a leaf of the line
    // from there through it; its other colours black.
    void ShadeLeaves();

    // The trunk and crown for a model h metres tall (r the species' capsule
    // radius): both rise from the ground point, the trunk max(0.1, h - r)
    // with radius r, the crown max(0.1, h - 2.5 r) with radius 2.5 r; the
    // bounds sphere encloses both. Building gives a tree with a model the
    // bounds of its meshes and leaves instead.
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

    // ---- what the tree drawing reads ----
    // The species' model with its level-of-detail variants, every part
    // drawn in whichever pass calls.
    ModelNode model;
    // In drawing order; each faces the eye, tilted by its axis, at its
    // world position. The sprites are the tree's own, made in one block.
    std::vector<Sprite*> leaves;
    // Standing upright over the foot; none without the species' "bb" image.
    std::unique_ptr<Sprite> impostor;
    float leafSize = 1.3f;
    float fullModelDistance = 0.0f;
    float impostorDistance = 0.0f;
    std::int32_t leafiness = 0;  // 2 trees, 0 bushes
    std::uint8_t modelTransformSet = 0;
    std::uint8_t thinning = 0;
    std::uint8_t leavesShaded = 0;
    // How far a neighbour in front hides the tree from each sector; 255 none.
    std::array<std::uint8_t, kDirectionSectors> directionValues{};

private:
    // What the leaves wait for between the draws and their places.
    // A leaf as its draws made it: the sprite itself is made with the
    // placing, which may run on another thread.
    struct LeafDraw {
        Vector3 axis;
        // Loaded from the cache with the draws (the cache is the main
        // thread's); the sprite takes the record over.
        TextureRef texture;
        bool textured = false;
        bool mirrored = false;
    };
    struct PendingLeaves {
        std::vector<Vector3> points;        // model space, not yet clumped
        std::vector<float> floorDraws;      // one per point
        std::vector<std::uint32_t> pointOf;  // each leaf's point, in the leaves' order
        std::vector<LeafDraw> leafDraws;    // in the leaves' order
        std::vector<Sphere> spheres;        // the meshes'; the leaves' join them
        float push = 0.0f;
        float impostorLift = 0.0f;
    };

    void Build(float x, float y, std::int32_t cls, const Terrain* terrain, const TreeSpeciesRow& species);
    void MakeImpostor(const TreeSpeciesRow& species);
    void SetModelTextures(const TreeSpeciesRow& species);
    // The leaf points of the twig meshes in model space with the draws that
    // hold them above the floor; the meshes' bounding spheres.
    void GrowLeafPoints(PendingLeaves& pending);
    // The leaves drawn, in drawing order, each with its point and texture.
    void MakeLeaves(const TreeSpeciesRow& species, PendingLeaves& pending);
    // The sprites of the drawn leaves, in drawing order.
    void MakeLeafSprites(PendingLeaves& pending);

    std::unique_ptr<PendingLeaves> pending_;
    // The leaves' sprites, in drawing order: a map's thousands of trees
    // make and free one block each instead of a sprite at a time.
    std::unique_ptr<Sprite[]> leafSprites_;

    float capsuleRadius_ = 0.0f;
};

// Trees shade their leaves a few at a time: at most six trees at one value
// of the real clock. Starts the count afresh (start-up and tests).
void ResetTreeShadingAllowance();
