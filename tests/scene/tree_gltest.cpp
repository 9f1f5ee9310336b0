// A tree built from its species' model, on fixture models written for each
// test: the leaves its twig meshes grow (how many, where, tilted, with
// which texture, clumped and held above the floor), its capsules from the
// model's height and what a sight line makes of them, the impostor at full
// detail, the model's textures by group, the record that takes its height
// from the ground, and the textures it gives back.
#include "scene/Tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/BmpWriter.h"
#include "gfx/Quaternion.h"
#include "gfx/Segment.h"
#include "gfx/TextureCache.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/GridCostTables.h"
#include "map/LineOfSight.h"
#include "model/RigidMesh.h"
#include "model/Sprite.h"
#include "platform/Environment.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "platform/ResourceManager.h"
#include "scene/TreeSpecies.h"
#include "support/SceneGlTest.h"
#include "support/TempBaseFolder.h"

namespace {

// The cut comes before the size is read, so the string holds just what the stream keeps after it.
// The caller's stream itself is changed, which is why it comes in by plain reference.
std::string Bytes(MemoryStream& s) {
    s.CutAndRewind();
    return std::string(reinterpret_cast<const char*>(s.Data()), s.Size());
}

// An axis-aligned box with its faces included; slack moves every face outward by that much, to
// absorb the rounding of points that were turned and turned back.
struct Box {
    Vector3 lo, hi;
    bool Holds(const Vector3& p, float slack = 1e-4f) const {
        return p.x >= lo.x - slack && p.x <= hi.x + slack && p.y >= lo.y - slack && p.y <= hi.y + slack &&
               p.z >= lo.z - slack && p.z <= hi.z + slack;
    }
};

// One part of a fixture model: a box of twelve triangles.
struct PartSpec {
    // The name also serves as the mesh's texture name. An empty parent, as in all the fixtures
    // here, hangs the part on no other.
    std::string name;
    std::string parent;
    Box box;
    // Ends up in the material's extra value: 0 for wood that takes the bark texture, 1 for twigs.
    float group = 0.0f;
};

// Builds the box from eight shared corners. The bits of the corner number k choose its place: bit
// 0 takes the high x, bit 1 the high y, bit 2 the high z, so corner 5 (binary 101) is high x, low
// y, high z. The index list below relies on this numbering.
std::unique_ptr<RigidMesh> BoxPart(const PartSpec& spec) {
    auto mesh = std::make_unique<RigidMesh>();
    mesh->name = spec.name;
    mesh->parentName = spec.parent;
    mesh->textureName = spec.name;
    mesh->material.extra = spec.group;
    const Vector3& a = spec.box.lo;
    const Vector3& b = spec.box.hi;
    for (int k = 0; k < 8; ++k) {
        mesh->positions.push_back((k & 1) != 0 ? b.x : a.x);
        mesh->positions.push_back((k & 2) != 0 ? b.y : a.y);
        mesh->positions.push_back((k & 4) != 0 ? b.z : a.z);
        // Every corner gets the same normal, straight up at the top of the 16-bit range, whichever
        // faces meet there. The tests look at places and counts, not at lighting.
        for (std::int16_t n : {0, 0, 32767}) mesh->normals.push_back(n);
        // The texture follows x and y alone: the top and bottom show the whole picture, while an
        // upright face repeats one row or column of it.
        mesh->texCoords.push_back((k & 1) != 0 ? 1.0f : 0.0f);
        mesh->texCoords.push_back((k & 2) != 0 ? 1.0f : 0.0f);
    }
    // Two triangles a face, all wound the same way as seen from outside; swapping two numbers
    // within a triple would turn that triangle over.
    mesh->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    // The highest index in use, not the count of eight corners.
    mesh->maxVertexIndex = 7;
    // Has to follow the loop, since the bounds are taken from the positions pushed there.
    mesh->FitBoundsToPositions();
    return mesh;
}

// A species row like tree1's under other names; an empty name leaves that
// texture out.
TreeSpeciesRow Species(const char* model, const char* bark, const char* twig, const char* leaves,
                       const char* secondLeaves) {
    // Starting from the first row keeps all that is not set below, such as the capsule radii and
    // the impostor size, equal to tree1's; the capsule and impostor tests count on that.
    TreeSpeciesRow row = kTreeSpecies[0];
    const auto set = [](char (&field)[20], const char* text) {
        // Clearing the field first and copying at most 19 characters leaves a closing zero in
        // every case; a name of 20 characters or more would be cut without notice.
        std::memset(field, 0, sizeof field);
        std::strncpy(field, text, sizeof field - 1);
    };
    set(row.name, model);
    set(row.barkTexture, bark);
    set(row.twigTexture, twig);
    set(row.leafTexture, leaves);
    set(row.secondLeafTexture, secondLeaves);
    return row;
}

// The 12 m height is what the capsule and sight tests reckon with.
const Box kTrunk{{-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 12.0f}};
// Five twigs round the crown, 1 m boxes 2 m apart.
Box TwigBox(int i) {
    // Centres at x = -4, -2, 0, 2 and 4 for i from 0 to 4. Box 0 ends at -3.5 and box 1 begins at
    // -2.5, so a leaf within a small slack of one box can't be counted for another.
    const float x = -4.0f + 2.0f * static_cast<float>(i);
    return {{x - 0.5f, 1.0f, 6.0f}, {x + 0.5f, 2.0f, 7.0f}};
}
// On the other side of the trunk and 2 m above the tops of the five twigs, so no point lies in
// both this box and one of theirs.
const Box kBranchTwig{{-0.5f, -3.0f, 9.0f}, {0.5f, -2.0f, 10.0f}};

class TreeGl : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        ResetRandom();
        BuildTerrainMoveCosts();
    }
    // Puts back the globals the tests set, even when an assertion ends a test early. The battle
    // map pointer matters most: it aims at a map local to its test, which no longer exists when
    // this runs.
    void TearDown() override {
        gTextureReductionQuery = nullptr;
        gBattleMap = nullptr;
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
        SceneGlTest::TearDown();
        ResetFileServices();
    }

    // Writes the parts in the given order as one model file. The properties go on the first mesh
    // alone, so a call that passes any needs at least one part; the callers put the trunk first.
    void WriteModel(const std::string& name, const std::vector<PartSpec>& parts,
                    const std::vector<std::pair<std::string, std::string>>& properties = {}) {
        std::vector<std::unique_ptr<RigidMesh>> meshes;
        for (const PartSpec& spec : parts) meshes.push_back(BoxPart(spec));
        for (const auto& [key, value] : properties) meshes.front()->properties[key] = value;
        // Borrowed pointers: the meshes stay owned by the vector above, which has to live until
        // the file is written.
        std::vector<const RigidMesh*> list;
        for (const auto& mesh : meshes) list.push_back(mesh.get());
        MemoryStream s;
        WriteRigidMeshFile(s, list);
        folder.WriteFile("data/" + name + ".mdr", Bytes(s));
    }
    // The trunk and five twig meshes (no leaf properties: the defaults).
    void WriteFiveTwigModel(const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& properties = {}) {
        std::vector<PartSpec> parts{{"trunk", "", kTrunk}};
        // Only the twigs carry group 1; the trunk keeps the default 0.
        for (int i = 0; i < 5; ++i) parts.push_back({"twig" + std::to_string(i + 1), "", TwigBox(i), 1.0f});
        WriteModel(name, parts, properties);
    }
    // A side x side picture; alpha 0 in the left half unless opaque.
    void WritePicture(const std::string& name, int side, bool opaque = false) {
        // The top byte is alpha, so this is a solid green, and the zero written below is wholly
        // transparent.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side * side), 0xFF336633u);
        if (!opaque) {
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side / 2; ++x) pixels[static_cast<std::size_t>(y * side + x)] = 0u;
            }
        }
        MemoryStream s;
        // A 24-bit picture has no alpha at all, so the flag picks the file format as well as the
        // pixels.
        if (opaque) {
            WriteBmp24(s, side, side, pixels.data());
        } else {
            WriteBmp32(s, side, side, pixels.data());
        }
        folder.WriteFile("data/" + name + ".bmp", Bytes(s));
    }
    // The leaf pictures are 8 wide, twice the bark and twig, so one dropped level leaves them 4
    // wide, the width the impostor test looks for.
    void WriteTextures(const std::string& prefix) {
        WritePicture(prefix + "-bark", 4, true);
        WritePicture(prefix + "-twig", 4, true);
        WritePicture(prefix + "-leaves-a", 8);
        WritePicture(prefix + "-leaves-b", 8);
    }
    // The resources as written so far.
    void Index() {
        // Call it after the files are written and before a tree is built from them. A test that
        // adds a model later, as the one for bare trees does, has to index again.
        gFileServices.SetBaseFolder(FilePath(folder.ProgramPath(), true));
        environment->Resources().BuildIndex();
    }
    // Only looks in the cache and loads nothing: 0 means that no tree has brought the texture in.
    // Ask after building the tree.
    std::uint32_t TextureOf(const std::string& name) {
        const TextureEntry* entry = environment->Textures().CachedTexture(name);
        return entry != nullptr ? entry->texture : 0u;
    }
    // A leaf's point in the model's own space.
    static Vector3 ModelPoint(const Tree& tree, const Sprite& leaf) {
        // Undoes the tree's placing in reverse: first the shift, then the turn, by the conjugate
        // of its orientation, which is the inverse for a unit quaternion. Without it the random
        // heading would carry leaves out of the boxes they grew in.
        Vector3 p = leaf.position - tree.position;
        Quaternion back = tree.orientation;
        back.x = -back.x;
        back.y = -back.y;
        back.z = -back.z;
        p.Rotate(back);
        return p;
    }

    TempBaseFolder folder;
};

// Each twig takes the whole part of 3.8 plus what the one before left over. With a first carry of
// 0.9 that gives 4, 4, 4, 4 and 3 leaves, with 0.9 left again: 19 in all.
TEST_F(TreeGl, FiveTwigMeshesAtTheDefaultRateGrowNineteenLeaves) {
    WriteFiveTwigModel("fx");
    WriteTextures("fx");
    Index();
    const TreeSpeciesRow species = Species("fx", "fx-bark", "fx-twig", "fx-leaves-a", "fx-leaves-b");
    // Whatever the first carry, 5 x 3.8 plus it rounds down to 19.
    for (std::uint32_t seed : {1u, 2u, 77u, 4242u, 90001u}) {
        SeedRandom(seed);
        Tree tree(40.0f, 50.0f, 0, nullptr, species);
        EXPECT_EQ(tree.leaves.size(), 19u) << seed;
    }
    // No twig meshes at all: no leaves.
    WriteModel("bare", {{"trunk", "", kTrunk}, {"branches", "", TwigBox(0)}});
    Index();
    Tree bare(0.0f, 0.0f, 0, nullptr, Species("bare", "fx-bark", "", "fx-leaves-a", ""));
    EXPECT_TRUE(bare.leaves.empty());
}

TEST_F(TreeGl, ABranchTwigGetsItsOwnRateAndPassesTheCarryOn) {
    // No jitter and no clumping, so every leaf lies on its twig mesh.
    const std::vector<std::pair<std::string, std::string>> still{{"leafplacementrandom", "0"},
                                                                 {"leafplacementpush", "0"}};
    // The branch twig sits in the middle of the list so that a wrong carry or a stray random draw
    // would shift the leaves of the last three twigs. Its mixed-case name has to be recognised all
    // the same.
    const auto parts = [](bool branchTwig) {
        std::vector<PartSpec> list{{"trunk", "", kTrunk}};
        for (int i = 0; i < 5; ++i) {
            list.push_back({"twig" + std::to_string(i + 1), "", TwigBox(i), 1.0f});
            // Between the second and third twig, in either case.
            if (i == 1 && branchTwig) list.push_back({"Branch TWIG", "", kBranchTwig, 1.0f});
        }
        return list;
    };
    WriteModel("plain", parts(false), still);
    WriteModel("branchy", parts(true), still);
    // A copy of the still settings, so the leaves of this model stay on their meshes too and can
    // be counted by box.
    auto rated = still;
    rated.emplace_back("leavesperbranchtwig", "2.5");
    WriteModel("rated", parts(true), rated);
    WriteTextures("fx");
    Index();

    const auto build = [](const char* model) {
        // Seeding anew before each tree gives all three the same run of draws; otherwise the
        // leaf-by-leaf comparison would mean nothing.
        SeedRandom(31);
        return std::make_unique<Tree>(8.0f, 9.0f, 0, nullptr, Species(model, "fx-bark", "fx-twig", "fx-leaves-a", ""));
    };
    const auto plain = build("plain");
    const auto branchy = build("branchy");
    // The branch twig takes no leaf and no draw: the same leaves in the same
    // places and order.
    ASSERT_EQ(branchy->leaves.size(), plain->leaves.size());
    // Exact equality is meant: the same draws through the same sums must give the same bits. The
    // height needs no turning back, as the heading leaves z alone.
    for (std::size_t i = 0; i < plain->leaves.size(); ++i) {
        EXPECT_EQ(ModelPoint(*branchy, *branchy->leaves[i]).x, ModelPoint(*plain, *plain->leaves[i]).x) << i;
        EXPECT_EQ(branchy->leaves[i]->position.z, plain->leaves[i]->position.z) << i;
    }
    for (const auto& leaf : branchy->leaves) {
        const Vector3 p = ModelPoint(*branchy, *leaf);
        EXPECT_FALSE(kBranchTwig.Holds(p, 0.01f));
        bool onATwig = false;
        for (int i = 0; i < 5; ++i) onATwig = onATwig || TwigBox(i).Holds(p, 0.01f);
        EXPECT_TRUE(onATwig) << p.x << " " << p.y << " " << p.z;
    }
    // With a rate of its own it grows 2 or 3 leaves (with the carry), and the
    // rest keep theirs.
    const auto withRate = build("rated");
    // The carry reaching this twig is below 1, so 2.5 plus it comes to 2 or 3.
    std::size_t onBranchTwig = 0;
    for (const auto& leaf : withRate->leaves) onBranchTwig += kBranchTwig.Holds(ModelPoint(*withRate, *leaf), 0.01f) ? 1 : 0;
    EXPECT_GE(onBranchTwig, 2u);
    EXPECT_LE(onBranchTwig, 3u);
    // (int)(5 x 3.8 + 2.5 + the first carry)
    EXPECT_GE(withRate->leaves.size(), 21u);
    // The sum is 21.5 plus the carry: 0.2 gives 21.7 and 21 leaves, 0.6 gives 22.1 and 22.
    EXPECT_LE(withRate->leaves.size(), 22u);
}

TEST_F(TreeGl, TheLeafTexturesTheSpeciesNamesAreShared) {
    WriteFiveTwigModel("fx");
    WriteTextures("fx");
    Index();
    struct Case {
        const char* first;
        const char* second;
        bool firstSeen, secondSeen, untextured;
    };
    const Case cases[] = {
        {"fx-leaves-a", "fx-leaves-b", true, true, false},
        {"fx-leaves-a", "", true, false, false},  // no second: the first for all
        {"", "fx-leaves-b", false, false, true},  // no first: no texture at all
    };
    for (const Case& c : cases) {
        // The seed is fixed because each leaf gets one of the two textures: the first case needs
        // both to turn up among the 19.
        SeedRandom(5);
        Tree tree(0.0f, 0.0f, 0, nullptr, Species("fx", "fx-bark", "fx-twig", c.first, c.second));
        ASSERT_EQ(tree.leaves.size(), 19u);
        std::size_t first = 0, second = 0, none = 0;
        for (const auto& leaf : tree.leaves) {
            const std::uint32_t t = leaf->texture.texture;
            // The test against 0 comes first since an uncached name also yields 0; without it a
            // bare leaf would count as wearing a texture that was never loaded.
            first += t != 0 && t == TextureOf("fx-leaves-a") ? 1 : 0;
            second += t != 0 && t == TextureOf("fx-leaves-b") ? 1 : 0;
            none += t == 0 ? 1 : 0;
        }
        EXPECT_EQ(first > 0, c.firstSeen) << c.first << "/" << c.second;
        EXPECT_EQ(second > 0, c.secondSeen) << c.first << "/" << c.second;
        // True only if every leaf is bare; a tree with some bare leaves counts as textured.
        EXPECT_EQ(none == tree.leaves.size(), c.untextured) << c.first << "/" << c.second;
    }
}

TEST_F(TreeGl, LeavesAreTiltedSpritesAboveTheFloorInsideTheBounds) {
    // One twig lying on the ground: every leaf is lifted to 0.4 to 0.8 of the
    // leaf size.
    WriteModel("low", {{"trunk", "", {{-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 3.0f}}},
                       {"twig", "", {{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.05f}}, 1.0f}},
               {{"leafsize", "2"}, {"leavespertwig", "40"}, {"leafplacementrandom", "0"}});
    WriteTextures("fx");
    Index();
    SeedRandom(8);
    // The twig's top is at 0.05 m, far below the floor, so no leaf can pass without being lifted.
    // With a leaf size of 2 the limits are 0.4 x 2 = 0.8 and 0.8 x 2 = 1.6 m.
    Tree tree(20.0f, 30.0f, 0, nullptr, Species("low", "fx-bark", "fx-twig", "fx-leaves-a", "fx-leaves-b"));
    EXPECT_FLOAT_EQ(tree.leafSize, 2.0f);
    ASSERT_EQ(tree.leaves.size(), 40u);
    std::size_t mirrored = 0;
    for (const auto& leaf : tree.leaves) {
        const Vector3 p = ModelPoint(tree, *leaf);
        EXPECT_GE(p.z, 0.8f - 1e-4f);
        EXPECT_LT(p.z, 1.6f + 1e-4f);
        EXPECT_FLOAT_EQ(leaf->halfWidth, 1.0f);
        EXPECT_FLOAT_EQ(leaf->halfHeight, 1.0f);
        EXPECT_EQ(leaf->facingMode, 1);  // faces the eye, its axis the quad's up
        // Rounding can bring the quotient just above 1, where acos gives NaN and the comparison
        // would fail for an upright leaf; hence the cap.
        const float tilt = std::acos(std::min(1.0f, leaf->axis.z / leaf->axis.Length()));
        EXPECT_LE(tilt, 50.0f * 3.14159265f / 180.0f + 1e-4f);
        mirrored += leaf->mirrored ? 1 : 0;
        // The tree's sphere holds every leaf's.
        EXPECT_LE((leaf->bounds.centre - tree.bounds.centre).Length() + leaf->bounds.radius,
                  tree.bounds.radius + 1e-3f);
    }
    // Both kinds have to occur among the 40 leaves, which holds for the seed set above.
    EXPECT_GT(mirrored, 0u);
    EXPECT_LT(mirrored, tree.leaves.size());
    // The heading turns about the vertical only.
    EXPECT_NEAR(tree.orientation.x, 0.0f, 1e-6f);
    EXPECT_NEAR(tree.orientation.y, 0.0f, 1e-6f);
    // The first and last values stand for the whole array: a new tree is hidden from nowhere until
    // the occlusion is computed.
    EXPECT_EQ(tree.directionValues.front(), Tree::kUnobstructed);
    EXPECT_EQ(tree.directionValues.back(), Tree::kUnobstructed);
}

TEST_F(TreeGl, ClumpingDrawsEachLeafTowardItsNeighboursBySmallSteps) {
    WriteFiveTwigModel("loose", {{"leafplacementpush", "0"}});
    WriteFiveTwigModel("clumped", {{"leafplacementpush", "100"}});
    WriteTextures("fx");
    Index();
    // Clumping draws nothing: with the same seed, leaf i is the same leaf.
    SeedRandom(12);
    Tree loose(0.0f, 0.0f, 0, nullptr, Species("loose", "fx-bark", "fx-twig", "fx-leaves-a", ""));
    SeedRandom(12);
    Tree clumped(0.0f, 0.0f, 0, nullptr, Species("clumped", "fx-bark", "fx-twig", "fx-leaves-a", ""));
    ASSERT_EQ(loose.leaves.size(), clumped.leaves.size());
    // The mean distance of the leaves from their common centre. World positions will do, since
    // both trees have the same heading and a turn changes no distance.
    const auto spread = [](const Tree& tree) {
        Vector3 centre(0.0f, 0.0f, 0.0f);
        for (const auto& leaf : tree.leaves) centre += leaf->position;
        centre *= 1.0f / static_cast<float>(tree.leaves.size());
        float sum = 0.0f;
        for (const auto& leaf : tree.leaves) sum += (leaf->position - centre).Length();
        return sum / static_cast<float>(tree.leaves.size());
    };
    // Seven passes of 0.05 leaf sizes each at most.
    const float most = 7.0f * 0.05f * loose.leafSize;
    for (std::size_t i = 0; i < loose.leaves.size(); ++i) {
        const float moved = (clumped.leaves[i]->position - loose.leaves[i]->position).Length();
        EXPECT_GT(moved, 0.0f) << i;
        EXPECT_LE(moved, most + 1e-4f) << i;
    }
    // The bounds on each step say nothing of its direction; this does. The mean distance has to
    // shrink by a quarter of the longest possible move, 0.0875 leaf sizes, so steps in random
    // directions would not be enough.
    EXPECT_LT(spread(clumped), spread(loose) - 0.25f * most);
}

TEST_F(TreeGl, TheCapsulesRiseToTheModelsHeightAndNoLower) {
    WriteModel("tall", {{"trunk", "", kTrunk}});
    WriteModel("low", {{"trunk", "", {{-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 0.5f}}}});
    Index();
    struct Case {
        const char* model;
        float trunk, crown;
    };
    // tree1's capsule radius is 0.9 (the crown's 2.25).
    const Case cases[] = {{"tall", 11.1f, 9.75f}, {"low", 0.1f, 0.1f}, {"missing", 0.1f, 0.1f}};
    // The axis stops one radius short of the model's top: 12 - 0.9 = 11.1 for the trunk and 12 -
    // 2.25 = 9.75 for the crown. At 0.5 m both would fall below zero and are held at 0.1, as they
    // are for a model with no file.
    for (const Case& c : cases) {
        Tree tree(3.0f, 4.0f, 0, nullptr, Species(c.model, "", "", "", ""));
        EXPECT_FLOAT_EQ(tree.trunk.axis.delta.z, c.trunk) << c.model;
        EXPECT_FLOAT_EQ(tree.crown.axis.delta.z, c.crown) << c.model;
        EXPECT_FLOAT_EQ(tree.trunk.radius, 0.9f);
        EXPECT_FLOAT_EQ(tree.crown.radius, 2.25f);
    }
}

TEST_F(TreeGl, SightThroughStandingAndFallingTreesKeepsTheirFactors) {
    // Named tree1 because the trees below use the species table's first row itself rather than a
    // renamed copy.
    WriteModel("tree1", {{"trunk", "", kTrunk}});
    Index();
    BattleMap map(8, 8, nullptr);
    map.BuildTileLocations({});
    gBattleMap = &map;
    std::vector<std::unique_ptr<Tree>> trees;
    // Enters the tree by hand in the location of its cell, where the sight test finds it. The
    // vector holds pointers, so the addresses stored in the map stay good as it grows.
    const auto plant = [&](float x, float y, float fall) {
        Tree& tree = *trees.emplace_back(std::make_unique<Tree>(x, y, 0, &map, kTreeSpecies[0]));
        tree.fallProgress = fall;
        MapLocation* l = map.locationGrid.At(CellOf(x), CellOf(y));
        l->trees[l->treeCount++] = &tree;
    };
    const auto through = [&](float y, float z, float& fraction) {
        SightRequest r;
        // The second vector is the way to go, not the end point: the line runs from x = 4 to x =
        // 60 at a constant height. The rows are 24 m apart, far more than a crown's radius, so a
        // line meets only the trees of its own row.
        r.segment = Segment(Vector3(4.0f, y, z), Vector3(56.0f, 0.0f, 0.0f));
        return map.TreesAlongSegment(r, fraction);
    };
    plant(20.0f, 20.0f, 0.0f);                  // one standing tree1
    plant(20.0f, 44.0f, 0.0f);                  // two in a row
    plant(36.0f, 44.0f, 0.0f);
    plant(20.0f, 68.0f, 0.5f);                  // one half-fallen
    struct Case {
        float y, z;
        bool visible;
        float fraction;
    };
    // Factors multiply along the line: two trees give 0.31 x 0.31 = 0.0961, too little to see
    // through, while one tree's 0.31 still is enough. At 14 m the line clears the 12 m top and
    // loses nothing.
    const Case cases[] = {
        {20.0f, 1.6f, true, 0.31f},
        {20.0f, 10.0f, true, 0.31f},  // high in the trunk
        {20.0f, 14.0f, true, 1.0f},   // over the top
        {44.0f, 1.6f, false, 0.0961f},
        {68.0f, 1.6f, true, 0.56875f},
    };
    for (const Case& c : cases) {
        // A value no result can have, so a call that left the fraction unset would show.
        float fraction = -1.0f;
        EXPECT_EQ(through(c.y, c.z, fraction), c.visible) << c.y << " " << c.z;
        EXPECT_NEAR(fraction, c.fraction, 1e-5f) << c.y << " " << c.z;
    }
}

TEST_F(TreeGl, TheRecordTakesItsHeightFromTheGround) {
    WriteFiveTwigModel("tree1");
    WriteTextures("tree1");
    Index();
    // The caller supplies the grid because the map is built on its address; the grid has to
    // outlive the map.
    const auto flatMap = [](float height, HeightGrid& grid) {
        grid.Allocate(17, 17, false);
        for (float& h : grid.samples) h = height;
        return std::make_unique<BattleMap>(1, 1, &grid);
    };
    // Declared before the maps and trees that use them, and so destroyed after them.
    HeightGrid low, high;
    auto before = flatMap(2.0f, low);
    Tree tree(5.5f, 6.25f, 1, before.get(), kTreeSpecies[0]);
    MemoryStream out;
    tree.WriteState(out);
    out.Seek(0, 0);
    auto after = flatMap(5.0f, high);
    std::int16_t species = -1;
    // The species index comes first in the record and has to be read before the rest, as it picks
    // the row FromStream needs. A failed read stops here, before -1 could be used as an index.
    ASSERT_TRUE(Tree::ReadSpeciesIndex(out, species));
    std::unique_ptr<Tree> back(Tree::FromStream(out, after.get(), kTreeSpecies[species]));
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->position.z, 5.0f);
    EXPECT_FLOAT_EQ(back->trunk.axis.start.z, 5.0f);
    EXPECT_FLOAT_EQ(back->trunk.axis.delta.z, tree.trunk.axis.delta.z);
    EXPECT_EQ(back->leaves.size(), tree.leaves.size());
    // The twigs lie 6 to 7 m above the foot, so 5 m leaves room for jitter. Leaves still placed
    // from the old ground at 2 m would stand at about 8 to 9 m and fail.
    for (const auto& leaf : back->leaves) EXPECT_GT(leaf->position.z, 5.0f + 5.0f);
    EXPECT_EQ(back->distanceClass, 1);
}

TEST_F(TreeGl, TheImpostorStandsUprightOverTheFootAtFullDetail) {
    WriteFiveTwigModel("fx");
    WriteTextures("fx");
    WritePicture("fxbb", 16);
    Index();
    // The display drops one level of every texture that allows it.
    gTextureReductionQuery = [] { return std::int32_t{1}; };
    const TreeSpeciesRow species = Species("fx", "fx-bark", "fx-twig", "fx-leaves-a", "");
    Tree tree(10.0f, 12.0f, 0, nullptr, species);
    ASSERT_NE(tree.impostor, nullptr);
    EXPECT_EQ(tree.impostor->facingMode, 2);
    EXPECT_FLOAT_EQ(tree.impostor->halfWidth, species.impostorSize * 0.5f);
    EXPECT_FLOAT_EQ(tree.impostor->halfHeight, species.impostorSize * 0.5f);
    EXPECT_FLOAT_EQ(tree.impostor->position.x, 10.0f);
    // Half its height above the foot, so the lower edge rests on the ground, which is at 0 without
    // a map.
    EXPECT_FLOAT_EQ(tree.impostor->position.z, species.impostorSize * 0.5f);
    EXPECT_NE(tree.impostor->texture.texture, 0u);
    EXPECT_EQ(tree.impostor->texture.width, 16);
    ASSERT_FALSE(tree.leaves.empty());
    EXPECT_EQ(tree.leaves[0]->texture.width, 4) << "the leaves are reduced";
    // Full detail is for the impostor alone: the cache's reduction has to be on again once the
    // tree is built.
    EXPECT_TRUE(environment->Textures().ReduceTextures());
    // A species without the picture has none.
    WriteFiveTwigModel("other");
    Index();
    Tree other(0.0f, 0.0f, 0, nullptr, Species("other", "fx-bark", "fx-twig", "fx-leaves-a", ""));
    EXPECT_EQ(other.impostor, nullptr);
}

TEST_F(TreeGl, BarkAndTwigTexturesGoOnTheirGroupsOfEveryLevel) {
    WriteFiveTwigModel("fx");
    // The simpler level has a trunk and no twigs; it becomes the second variant beside the full
    // model.
    WriteModel("fx-lod-1", {{"trunk", "", kTrunk}});
    WriteTextures("fx");
    Index();
    {
        Tree tree(0.0f, 0.0f, 0, nullptr, Species("fx", "fx-bark", "fx-twig", "fx-leaves-a", ""));
        EXPECT_EQ(tree.model.variants.size(), 2u);
        EXPECT_EQ(tree.model.textureSlots[0].texture, TextureOf("fx-bark"));
        ASSERT_EQ(tree.model.children.size(), 5u);
        for (const auto& twig : tree.model.children) {
            EXPECT_EQ(twig->textureSlots[0].texture, TextureOf("fx-twig"));
            EXPECT_FALSE(twig->splitBlendPass);
        }
        EXPECT_FALSE(tree.model.splitBlendPass);
    }
    // Without bark the twig texture takes group 0, and group 1 stays bare.
    Tree barkless(0.0f, 0.0f, 0, nullptr, Species("fx", "", "fx-twig", "fx-leaves-a", ""));
    // Textures fill the groups in order with no gap for the absent one, so the trunk wears the
    // twig picture here.
    EXPECT_EQ(barkless.model.textureSlots[0].texture, TextureOf("fx-twig"));
    EXPECT_EQ(barkless.model.children[0]->textureSlots[0].texture, 0u);
}

TEST_F(TreeGl, ADeletedTreeGivesBackEveryTexture) {
    WriteFiveTwigModel("fx");
    WriteTextures("fx");
    WritePicture("fxbb", 16);
    Index();
    const TreeSpeciesRow species = Species("fx", "fx-bark", "fx-twig", "fx-leaves-a", "fx-leaves-b");
    auto tree = std::make_unique<Tree>(0.0f, 0.0f, 0, nullptr, species);
    const char* names[] = {"fx-bark", "fx-twig", "fx-leaves-a", "fx-leaves-b", "fxbb"};
    for (const char* name : names) {
        const TextureEntry* entry = environment->Textures().CachedTexture(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_GT(entry->refCount, 0) << name;
    }
    tree.reset();
    // Looked up afresh by name: an entry stays in the cache when its last user goes, with a count
    // of 0.
    for (const char* name : names) EXPECT_EQ(environment->Textures().CachedTexture(name)->refCount, 0) << name;
}

}  // namespace
