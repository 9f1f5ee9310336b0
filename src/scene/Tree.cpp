#include "scene/Tree.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "gfx/Quaternion.h"
#include "gfx/Sphere.h"
#include "gfx/TextureCache.h"
#include "map/Terrain.h"
#include "model/RigidMesh.h"
#include "model/Sprite.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/ResourceManager.h"
#include "platform/Stream.h"
#include "scene/LeafClumping.h"

namespace {

// One 15-bit draw as an angle: 0 to 2 pi for the heading, 0 to 50 degrees
// for a leaf's tilt.
constexpr float kDrawToAngle = 0.00019175345f;
constexpr float kDrawToTilt = 0.000026632422f;
constexpr float kShortestAxis = 0.1f;
constexpr float kCrownScale = 2.5f;

// Sprite facing modes: a leaf faces the eye with its axis as the quad's up;
// the impostor keeps upright and turns about the vertical toward the eye.
constexpr std::int32_t kFacingEye = 1;
constexpr std::int32_t kUpright = 2;

// The leaf parameters a tree model's first mesh may carry.
constexpr float kDefaultLeafSize = 1.3f;
constexpr float kDefaultPlacementRandom = 0.5f;
constexpr float kDefaultPlacementPush = 0.65f;
constexpr float kDefaultLeavesPerBranchTwig = 0.0f;
constexpr float kDefaultLeavesPerTwig = 3.8f;

constexpr int kClumpPasses = 7;
constexpr float kClumpStep = 0.05f;        // of the leaf size, per pass
constexpr float kFloorBase = 0.4f;         // of the leaf size, plus up to as much again

std::string LowerCase(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A leaf rate from a model file (which other players' content may supply):
// not a number counts as none, and no rate asks for more leaves than a tree
// may grow, so the count always fits an int.
float HeldRate(float rate) {
    if (!(rate > 0.0f)) return 0.0f;
    return std::min(rate, static_cast<float>(Tree::kMostLeaves));
}

}  // namespace

Tree::Tree(float x, float y, std::int32_t cls, const Terrain* terrain, const TreeSpeciesRow& species) {
    Build(x, y, cls, terrain, species);
    FinishLeaves();
}

Tree::Tree(float x, float y, std::int32_t cls, const Terrain* terrain, const TreeSpeciesRow& species, LeavesLater) {
    Build(x, y, cls, terrain, species);
}

Tree::~Tree() {
    leaves.clear();
    leafSprites_.reset();
    // Textures loaded for leaves that were never made.
    if (pending_ != nullptr && gEnvironment != nullptr) {
        for (LeafDraw& draw : pending_->leafDraws) draw.texture.Release(gEnvironment->Textures());
    }
    impostor.reset();
}

void Tree::Build(float x, float y, std::int32_t cls, const Terrain* terrain, const TreeSpeciesRow& species) {
    const float z = terrain != nullptr ? terrain->HeightAt(x, y) : 0.0f;
    distanceClass = static_cast<std::uint8_t>(std::clamp(cls, 0, 2));
    leavesShaded = 0;
    model.Load(species.name, true);
    model.DisableBlendPassSplit();
    MakeImpostor(species);
    modelTransformSet = 0;
    fallProgress = 0.0f;
    const RigidMesh* first = model.BaseMesh();
    leafSize = first != nullptr ? first->FloatProperty("leafsize", kDefaultLeafSize) : kDefaultLeafSize;
    fallRate = species.fallResistance > 0.0f ? 1.0f / species.fallResistance : 1.0f;
    speciesIndex = species.index;
    leafiness = species.leafiness;
    fullModelDistance = species.fullModelDistance;
    impostorDistance = species.impostorDistance;
    drawDistance = species.drawDistance;
    thinning = static_cast<std::uint8_t>(species.thinning & 0xFF);
    sightFactor = species.sightFactor;
    fireTransmission = species.fireTransmission;
    cover = species.cover;
    capsuleRadius_ = species.capsuleRadius;
    position = {x, y, z};
    ShapeForHeight(model.Height());
    SetModelTextures(species);

    const float heading = static_cast<float>(RandomDraw()) * kDrawToAngle;
    orientation.FromEulerAngles(0.0f, 0.0f, heading);
    pending_ = std::make_unique<PendingLeaves>();
    pending_->impostorLift = species.impostorSize * 0.5f;
    GrowLeafPoints(*pending_);
    MakeLeaves(species, *pending_);
    directionValues.fill(kUnobstructed);
}

void Tree::FinishLeaves() {
    if (pending_ == nullptr) return;
    PendingLeaves& pending = *pending_;
    MakeLeafSprites(pending);
    std::vector<Vector3>& points = pending.points;
    // Leaves gather into clumps: each moves a little toward its neighbours
    // within the push distance, seeing the moves made before it.
    ClumpLeafPoints(points, pending.push, kClumpStep * leafSize, kClumpPasses);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].z = std::max(points[i].z, (kFloorBase * pending.floorDraws[i] + kFloorBase) * leafSize);
    }

    std::vector<Sprite*> leafOfPoint(points.size(), nullptr);
    for (std::size_t k = 0; k < leaves.size(); ++k) leafOfPoint[pending.pointOf[k]] = leaves[k];
    std::vector<Sphere>& spheres = pending.spheres;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Sprite& leaf = *leafOfPoint[i];
        spheres.emplace_back(leaf.bounds.centre + points[i], leaf.bounds.radius);
        Vector3 at = points[i];
        at.Rotate(orientation);
        leaf.position = at + position;
        leaf.UpdateBounds();
    }

    if (!spheres.empty()) {
        // The fast pass without refining: every map builds thousands of
        // trees.
        Sphere enclosing;
        enclosing.EncloseSpheres(spheres.data(), static_cast<int>(spheres.size()), false);
        boundsOffset = enclosing.centre;
        bounds.radius = enclosing.radius;
    }
    // Without any mesh the bounds stay those of the capsules.
    UpdateBounds();
    if (impostor != nullptr) {
        impostor->position = {position.x, position.y, position.z + pending.impostorLift};
        impostor->UpdateBounds();
    }
    pending_.reset();
}

void Tree::MakeImpostor(const TreeSpeciesRow& species) {
    impostor.reset();
    if (gEnvironment == nullptr) return;
    const std::string name = std::string(species.name) + "bb";
    // Seen from afar the impostor stands for the whole tree: it keeps its
    // full detail whatever the display's texture reduction.
    TextureCache& textures = gEnvironment->Textures();
    const bool reduce = textures.ReduceTextures();
    textures.SetReduceTextures(false);
    if (gEnvironment->Resources().HasImage(name)) {
        impostor = std::make_unique<Sprite>(kUpright, species.impostorSize, species.impostorSize, name, nullptr,
                                            false, false);
    }
    textures.SetReduceTextures(reduce);
}

void Tree::SetModelTextures(const TreeSpeciesRow& species) {
    const bool bark = species.barkTexture[0] != '\0';
    if (bark) model.SetTextureAll(species.barkTexture, 0, kTextureGeneratedMipmaps);
    if (species.twigTexture[0] != '\0') model.SetTextureAll(species.twigTexture, bark ? 1 : 0, kTextureGeneratedMipmaps);
}

void Tree::GrowLeafPoints(PendingLeaves& pending) {
    const RigidMesh* first = model.BaseMesh();
    const auto property = [first](const char* key, float fallback) {
        return first != nullptr ? first->FloatProperty(key, fallback) : fallback;
    };
    const float spread = property("leafplacementrandom", kDefaultPlacementRandom);
    pending.push = property("leafplacementpush", kDefaultPlacementPush);
    const float perBranchTwig = HeldRate(property("leavesperbranchtwig", kDefaultLeavesPerBranchTwig));
    const float perTwig = HeldRate(property("leavespertwig", kDefaultLeavesPerTwig));

    std::vector<Vector3>& points = pending.points;
    float carry = RandomUniform();
    std::vector<RigidMesh*> meshes;
    model.CollectMeshes(meshes);
    for (const RigidMesh* mesh : meshes) {
        pending.spheres.push_back(mesh->bounds.sphere);
        const std::string name = LowerCase(mesh->name);
        if (name.find("twig") == std::string::npos) continue;
        const float c = (name.find("branch") != std::string::npos ? perBranchTwig : perTwig) + carry;
        const auto n = static_cast<std::int32_t>(c);
        carry = c - static_cast<float>(n);
        for (std::int32_t i = 0; i < n && points.size() < kMostLeaves; ++i) {
            Vector3 p = mesh->RandomTrianglePoint();
            const float ux = RandomUniform();
            p.x += ux * 2.0f * spread - spread;
            const float uy = RandomUniform();
            p.y += uy * 2.0f * spread - spread;
            const float uz = RandomUniform();
            p.z += uz * spread - spread * 0.5f;
            points.push_back(p);
        }
    }
    // The clumping draws nothing: the floor's draws follow the points'.
    pending.floorDraws.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) pending.floorDraws.push_back(RandomUniform());
}

void Tree::MakeLeaves(const TreeSpeciesRow& species, PendingLeaves& pending) {
    leaves.clear();
    const bool hasFirst = species.leafTexture[0] != '\0';
    const int textureCount = !hasFirst ? 0 : (species.secondLeafTexture[0] != '\0' ? 2 : 1);
    const std::size_t count = pending.points.size();
    std::vector<LeafDraw> made;
    made.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        LeafDraw draw;
        draw.axis = Vector3(0.0f, 0.0f, 1.0f);
        const float tilt = static_cast<float>(RandomDraw()) * kDrawToTilt;
        draw.axis.Deviate(tilt);
        const float pick = RandomUniform();
        const bool second = static_cast<int>(pick * static_cast<float>(textureCount)) == 1;
        draw.mirrored = RandomDraw() % 2 == 0;
        const char* texture = second ? species.secondLeafTexture : species.leafTexture;
        if (texture[0] != '\0') {
            // As the leaf's own SetTexture would load it.
            Sprite::LoadTexture(draw.texture, texture, kTextureGeneratedMipmaps, true);
            draw.textured = true;
        }
        made.push_back(draw);
    }
    // The drawing thins leaves from the end of the list: shuffled, the ones
    // left stand all over the crown. Each draw picks among the leaves not yet
    // taken, kept in their drawing order (each leaf's point is its number).
    std::vector<std::uint32_t> left(count);
    for (std::size_t i = 0; i < count; ++i) left[i] = static_cast<std::uint32_t>(i);
    pending.leafDraws.reserve(count);
    pending.pointOf.reserve(count);
    while (!left.empty()) {
        const float u = RandomUniform();
        auto index = static_cast<std::size_t>(u * static_cast<float>(left.size()));
        index = std::min(index, left.size() - 1);
        pending.leafDraws.push_back(made[left[index]]);
        pending.pointOf.push_back(left[index]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void Tree::MakeLeafSprites(PendingLeaves& pending) {
    leaves.clear();
    const std::size_t count = pending.leafDraws.size();
    leafSprites_ = count > 0 ? std::make_unique<Sprite[]>(count) : nullptr;
    leaves.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        LeafDraw& draw = pending.leafDraws[k];
        Sprite& leaf = leafSprites_[k];
        leaf.SetUp(kFacingEye, leafSize, leafSize, std::string(), &draw.axis, draw.mirrored, false);
        if (draw.textured) {
            leaf.texture = draw.texture;
            draw.texture = TextureRef{};
            draw.textured = false;
        }
        leaves.push_back(&leaf);
    }
    pending.leafDraws.clear();
}

void Tree::ShapeForHeight(float h) {
    const float r = capsuleRadius_;
    const Vector3 foot = position;
    const float trunkAxis = std::max(kShortestAxis, h - r);
    const float crownAxis = std::max(kShortestAxis, h - kCrownScale * r);
    trunk = Capsule(Segment(foot, {0.0f, 0.0f, trunkAxis}), r);
    crown = Capsule(Segment(foot, {0.0f, 0.0f, crownAxis}), kCrownScale * r);
    // Centred half-way up the longer axis: every point of either capsule
    // lies within half that axis plus the crown's radius.
    const float half = std::max(trunkAxis, crownAxis) * 0.5f;
    boundsOffset = {0.0f, 0.0f, half};
    bounds.radius = half + kCrownScale * r;
    UpdateBounds();
}

bool Tree::ReadSpeciesIndex(Stream& stream, std::int16_t& out) { return stream.ReadI16(out); }

Tree* Tree::FromStream(Stream& stream, const Terrain* terrain, const TreeSpeciesRow& species, LeavesLater) {
    float x = 0.0f, y = 0.0f, fall = 0.0f;
    std::uint8_t cls = 0;
    if (!stream.ReadFloat(x) || !stream.ReadFloat(y) || !stream.ReadU8(cls) || !stream.ReadFloat(fall)) return nullptr;
    if (!std::isfinite(x) || !std::isfinite(y) || cls > 2 || !(fall >= 0.0f && fall <= 1.0f)) return nullptr;
    auto* tree = new Tree(x, y, cls, terrain, species, LeavesLater{});
    tree->fallProgress = fall;
    return tree;
}

Tree* Tree::FromStream(Stream& stream, const Terrain* terrain, const TreeSpeciesRow& species) {
    Tree* tree = FromStream(stream, terrain, species, LeavesLater{});
    if (tree != nullptr) tree->FinishLeaves();
    return tree;
}

void Tree::WriteState(Stream& stream) const {
    stream.WriteI16(static_cast<std::int16_t>(speciesIndex));
    stream.WriteFloat(position.x);
    stream.WriteFloat(position.y);
    stream.WriteU8(distanceClass);
    stream.WriteFloat(fallProgress);
}

void Tree::StartFall(float amount) {
    fallProgress = 0.0f;
    if (amount > 0.0f) fallProgress = amount < 1.0f ? amount : 1.0f;
}

bool Tree::AdvanceFall(float amount, bool& crossedHalf) {
    crossedHalf = false;
    if (fallProgress >= 1.0f) return false;
    const float before = fallProgress;
    const float after = before + amount * fallRate;
    // A push that is no number leaves the tree as it stands.
    if (!(after == after)) return false;
    if (after >= 1.0f) {
        fallProgress = 1.0f;
        crossedHalf = true;
        return true;
    }
    fallProgress = after;
    crossedHalf = after >= 0.5f && before < 0.5f;
    return false;
}

float Tree::ClampToTrunkHeight(float z) const {
    const float a = trunk.axis.start.z;
    const float b = a + trunk.axis.delta.z;
    const float low = a < b ? a : b;
    const float high = a < b ? b : a;
    return z < low ? low : (z > high ? high : z);
}
