// Rigid meshes without GL: the ".mdr" record written and read back byte for
// byte, part trees linked through the loader, properties, the triangle test
// against a brute-force loop, random vertices, the placeholder of a missing
// file and every malformed record refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gfx/Plane.h"
#include "gfx/Segment.h"
#include "model/ModelCache.h"
#include "model/ModelHit.h"
#include "model/RigidMesh.h"
#include "model/ScenePart.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "platform/ResourceManager.h"
#include "support/DataFolderTest.h"

namespace {

std::string Bytes(const MemoryStream& s) {
    return std::string(reinterpret_cast<const char*>(s.Data()), s.StoredBytes());
}

// The quad part "box": a 2 m square in the x, z plane facing -y, four
// vertices and two triangles.
RigidMesh* MakeQuad(RigidMesh& mesh, const std::string& name, const std::string& parent = "") {
    mesh.name = name;
    mesh.parentName = parent;
    mesh.textureName = "box";
    mesh.positions = {-1, 0, 0, 1, 0, 0, 1, 0, 2, -1, 0, 2};
    mesh.normals = {0, -32767, 0, 0, -32767, 0, 0, -32767, 0, 0, -32767, 0};
    mesh.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.maxVertexIndex = 3;
    mesh.FitBoundsToPositions();
    return &mesh;
}

std::string FileOf(const std::vector<const RigidMesh*>& parts) {
    MemoryStream s;
    WriteRigidMeshFile(s, parts);
    return Bytes(s);
}

bool ReadBack(const std::string& bytes, RigidMesh& mesh) {
    MemoryStream s;
    s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    s.Seek(0, 0);
    return mesh.Read(s) && s.Remaining() == 0;
}

TEST(RigidMeshRecord, TheQuadPartWritesAndReadsBack) {
    RigidMesh box;
    MakeQuad(box, "box");
    box.jointAxes[2] = JointLimit{false, true, -0.5f, 0.75f};
    box.material.diffuse[1] = 0.25f;
    box.material.extra = 3;

    MemoryStream common;
    box.MeshResource::Write(common);
    EXPECT_EQ(common.StoredBytes(), 241u);
    MemoryStream record;
    box.Write(record);
    EXPECT_EQ(record.StoredBytes(), 241u + 476u);
    const std::string bytes = FileOf({&box});
    EXPECT_EQ(bytes.size(), 721u);
    MemoryStream file;
    file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    file.Seek(0, 0);

    std::uint32_t count = 0;
    ASSERT_TRUE(file.ReadU32(count));
    EXPECT_EQ(count, 1u);
    RigidMesh back;
    ASSERT_TRUE(back.Read(file));
    EXPECT_EQ(file.Remaining(), 0u);
    EXPECT_EQ(back.name, "box");
    EXPECT_EQ(back.textureName, "box");
    EXPECT_EQ(back.indices, box.indices);
    EXPECT_EQ(back.positions, box.positions);
    EXPECT_EQ(back.normals, box.normals);
    EXPECT_EQ(back.texCoords, box.texCoords);
    EXPECT_EQ(back.maxVertexIndex, 3u);
    EXPECT_TRUE(back.material.SameValues(box.material));
    EXPECT_TRUE(back.jointAxes[2].limited);
    EXPECT_FLOAT_EQ(back.jointAxes[2].maximum, 0.75f);
    EXPECT_TRUE(back.restPositions.empty()) << "no vertex groups, no copy";
    // All four volumes hold the vertices.
    for (std::size_t i = 0; i < box.positions.size(); i += 3) {
        const Vector3 p(box.positions[i], box.positions[i + 1], box.positions[i + 2]);
        EXPECT_LE((p - back.bounds.sphere.centre).Length(), back.bounds.sphere.radius + 1e-4f);
        EXPECT_LE(back.bounds.capsule.axis.DistanceSquaredTo(p),
                  back.bounds.capsule.radius * back.bounds.capsule.radius + 1e-4f);
        EXPECT_LE(back.bounds.orientedBox.DistanceTo(p), 1e-4f);
        EXPECT_TRUE(back.nodeBounds.axisBox.IntersectsPoint(p));
    }

    // Writing what was read gives the same bytes.
    MemoryStream again;
    back.Write(again);
    EXPECT_EQ(Bytes(again), Bytes(record));
}

TEST(RigidMeshRecord, ReadingClampsTheMaterialAndKeepsTheFirstOfARepeatedKey) {
    RigidMesh box;
    MakeQuad(box, "box");
    box.material.specular[0] = -1.0f;
    box.material.shininess = 200.0f;
    box.material.alpha = 2.0f;
    box.properties["height"] = "2.5";
    MemoryStream record;
    box.Write(record);
    std::string bytes = Bytes(record);
    // Repeat the property: count 2 and the same key with another value.
    const std::string property = std::string("\x06\x00height\x03\x00", 10) + "2.5";
    const std::size_t at = bytes.find(property);
    ASSERT_NE(at, std::string::npos);
    bytes[at - 2] = 2;
    bytes.insert(at + property.size(), std::string("\x06\x00height\x01\x00", 10) + "9");

    RigidMesh back;
    ASSERT_TRUE(ReadBack(bytes, back));
    EXPECT_FLOAT_EQ(back.material.specular[0], 0.0f);
    EXPECT_FLOAT_EQ(back.material.shininess, 128.0f);
    EXPECT_FLOAT_EQ(back.material.alpha, 1.0f);
    EXPECT_EQ(back.properties.size(), 1u);
    EXPECT_FLOAT_EQ(back.FloatProperty("height", 7.0f), 2.5f);
    EXPECT_FLOAT_EQ(back.FloatProperty("width", 7.0f), 7.0f);
    ASSERT_NE(back.FindProperty("height"), nullptr);
    EXPECT_EQ(*back.FindProperty("height"), "2.5");
    EXPECT_EQ(back.FindProperty("width"), nullptr);
}

// Each damage a later use would read outside its arrays for is refused at
// load; so is every cut.
TEST(RigidMeshRecord, MalformedRecordsAreRefused) {
    struct Damage {
        const char* name;
        void (*apply)(RigidMesh&);
    } const damages[] = {
        {"index at the vertex count", [](RigidMesh& m) { m.indices[4] = 4; }},
        {"too few texture coordinates", [](RigidMesh& m) { m.texCoords.resize(6); }},
        {"too few positions", [](RigidMesh& m) { m.positions.resize(11); }},
        {"too few normals", [](RigidMesh& m) { m.normals.resize(9); }},
        {"highest index beyond the arrays", [](RigidMesh& m) { m.maxVertexIndex = 4; }},
        {"vertex-group member out of range",
         [](RigidMesh& m) { m.vertexGroups.push_back(VertexGroup{{1, 2, 3}, {0, 4}}); }},
    };
    for (const Damage& d : damages) {
        RigidMesh box;
        MakeQuad(box, "box");
        d.apply(box);
        MemoryStream record;
        box.Write(record);
        RigidMesh back;
        EXPECT_FALSE(ReadBack(Bytes(record), back)) << d.name;
    }
    // A good record with a vertex group keeps its rest copy.
    RigidMesh grouped;
    MakeQuad(grouped, "box");
    grouped.vertexGroups.push_back(VertexGroup{{1, 2, 3}, {0, 3}});
    MemoryStream record;
    grouped.Write(record);
    RigidMesh back;
    ASSERT_TRUE(ReadBack(Bytes(record), back));
    EXPECT_EQ(back.restPositions, back.positions);

    // Every cut of the record is refused, and huge counts allocate nothing.
    const std::string whole = Bytes(record);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        RigidMesh cut;
        EXPECT_FALSE(ReadBack(whole.substr(0, n), cut)) << "cut at " << n;
    }
    std::string huge = whole;
    std::memset(&huge[1 + 5 + 177], 0xff, 4);  // the index count
    RigidMesh hugeMesh;
    EXPECT_FALSE(ReadBack(huge, hugeMesh));
}

// A mesh without triangles (a mount point) uses no vertex and needs none.
TEST(RigidMeshRecord, APartWithoutTrianglesNeedsNoVertices) {
    RigidMesh mount;
    mount.name = "mount";
    mount.AddHotSpot("link", AffineMatrix{{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 3}});
    MemoryStream record;
    mount.Write(record);
    RigidMesh back;
    ASSERT_TRUE(ReadBack(Bytes(record), back));
    ASSERT_EQ(back.hotSpots.size(), 1u);
    EXPECT_EQ(back.hotSpots[0].name, "link");
    EXPECT_FLOAT_EQ(back.hotSpots[0].transform.m[11], 3.0f);
}

// ---- through the loader ----

using RigidMeshFiles = DataFolderTest;

// File order, empty parent names under the root, a part naming itself and
// one naming no part stay out of the tree; the tree is collected pre-order.
TEST_F(RigidMeshFiles, PartsLinkIntoATreeByParentName) {
    RigidMesh parts[6];
    MakeQuad(parts[0], "hull");
    MakeQuad(parts[1], "wheel", "axle");
    MakeQuad(parts[2], "axle");
    MakeQuad(parts[3], "turret");
    MakeQuad(parts[4], "self", "self");
    MakeQuad(parts[5], "lost", "nobody");
    Write("truck.mdr", FileOf({&parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5]}));
    ModelCache models(Resources());
    RigidMesh* hull = models.LoadRigidMeshFile("truck", false);
    ASSERT_NE(hull, nullptr);
    std::vector<RigidMesh*> tree;
    hull->CollectMeshTree(tree);
    std::vector<std::string> names;
    for (RigidMesh* mesh : tree) names.push_back(mesh->name);
    EXPECT_EQ(names, (std::vector<std::string>{"hull", "axle", "wheel", "turret"}));
    EXPECT_TRUE(hull->IsRoot());
    EXPECT_EQ(tree[2]->parent, tree[1]);
    EXPECT_FALSE(tree[2]->HasParentName()) << "cleared once linked";
}

TEST_F(RigidMeshFiles, AMissingOrDamagedFileGivesThePlaceholder) {
    RigidMesh bad;
    MakeQuad(bad, "bad");
    bad.indices[0] = 9;
    Write("bad.mdr", FileOf({&bad}));
    ModelCache models(Resources());
    EXPECT_EQ(models.LoadRigidMeshFile("missing", true), nullptr);
    for (const char* name : {"missing", "bad"}) {
        RigidMesh* placeholder = models.LoadRigidMeshFile(name, false);
        ASSERT_NE(placeholder, nullptr) << name;
        EXPECT_EQ(placeholder->indices, (std::vector<std::uint16_t>{0, 1, 2})) << name;
        EXPECT_EQ(placeholder->maxVertexIndex, 2u);
        EXPECT_FLOAT_EQ(placeholder->positions[6], 0.1f);
        EXPECT_FLOAT_EQ(placeholder->positions[8], 0.2f);
        EXPECT_TRUE(placeholder->subMeshes.empty());
    }
}

// ---- names of parts ----

TEST(ScenePartRecord, NamesAreInternedAndBipDigitsShareOneId) {
    ResetNameIdCounter();
    OsFakeBackend fake;
    Environment environment(nullptr);
    MemoryStream s;
    LinkedScenePart::Write(s, "bip02 l hand", "bip01 l forearm");
    LinkedScenePart::Write(s, "bip01 l hand", "");
    s.Seek(0, 0);
    LinkedScenePart first;
    LinkedScenePart second;
    ASSERT_TRUE(first.Read(s));
    ASSERT_TRUE(second.Read(s));
    EXPECT_NE(first.nameId, 0u);
    EXPECT_EQ(first.nameId, second.nameId);
    EXPECT_NE(first.parentId, 0u);
    EXPECT_EQ(first.parentId, environment.Resources().NameId("bip01 l forearm", false));
    EXPECT_EQ(second.parentId, 0u);
    ScenePart cut;
    EXPECT_FALSE(cut.Read(s));
    ResetNameIdCounter();
}

// ---- the triangle test ----

// The nearest triangle a ray (t >= 0) hits, by a plain loop.
bool BruteForceHit(const RigidMesh& mesh, const Segment& s, float& bestT) {
    bool found = false;
    for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        Vector3 c[3];
        for (int i = 0; i < 3; ++i) {
            const std::size_t v = mesh.indices[k + i];
            c[i] = Vector3(mesh.positions[3 * v], mesh.positions[3 * v + 1], mesh.positions[3 * v + 2]);
        }
        Plane plane;
        if (!plane.FromPoints(c[0], c[1], c[2])) continue;
        Vector3 p;
        float t = 0;
        if (!plane.IntersectRay(s, p, &t) || !p.InsideTriangle(c[0], c[1], c[2])) continue;
        if (!found || t < bestT) bestT = t;
        found = true;
    }
    return found;
}

TEST(RigidMeshHits, SegmentHitsMatchABruteForceLoop) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> in(-5.0f, 5.0f);
    RigidMesh mesh;
    for (int i = 0; i < 40 * 3; ++i) {
        mesh.positions.insert(mesh.positions.end(), {in(random), in(random), in(random)});
        mesh.normals.insert(mesh.normals.end(), {0, 0, 32767});
        mesh.texCoords.insert(mesh.texCoords.end(), {0, 0});
        mesh.indices.push_back(static_cast<std::uint16_t>(i));
    }
    mesh.maxVertexIndex = 119;
    mesh.FitBoundsToPositions();
    mesh.bounds.kind = 0;
    int hits = 0;
    for (int i = 0; i < 500; ++i) {
        // From around the mesh toward a point near its middle.
        const Vector3 start = Vector3(in(random), in(random), in(random)) * 3.0f;
        const Vector3 target = Vector3(in(random), in(random), in(random)) * 0.4f;
        const Segment s(start, (target - start) * 0.5f);
        ModelHit hit;
        float expected = 0;
        const bool found = mesh.IntersectSegment(s, false, &hit);
        ASSERT_EQ(found, BruteForceHit(mesh, s, expected)) << i;
        if (found) {
            ++hits;
            EXPECT_FLOAT_EQ(hit.t, expected);
            EXPECT_LE((s.start + s.delta * hit.t - hit.modelPoint).Length(), 1e-3f);
        }
        if (mesh.bounds.sphere.IntersectsSegment(s)) EXPECT_EQ(hit.modelDelta, s.delta);
        ModelHit first;
        EXPECT_EQ(mesh.IntersectSegment(s, true, &first), found);
    }
    EXPECT_GT(hits, 50);
}

TEST(RigidMeshHits, TiesKeepTheEarlierTriangleAndTheBoundsComeFirst) {
    RigidMesh mesh;
    MakeQuad(mesh, "box");
    // The second triangle again, wound the other way: the same t, the
    // opposite normal.
    mesh.indices = {0, 1, 2, 2, 1, 0};
    mesh.bounds.kind = 0;
    const Segment through(Vector3(0.5f, -3, 0.5f), Vector3(0, 6, 0));
    ModelHit hit;
    ASSERT_TRUE(mesh.IntersectSegment(through, false, &hit));
    EXPECT_FLOAT_EQ(hit.t, 0.5f);
    EXPECT_LT(hit.modelNormal.y, 0.0f) << "the first triangle's normal";

    // The ray test reaches past the segment's end (callers filter).
    const Segment short_(Vector3(0.5f, -3, 0.5f), Vector3(0, 1, 0));
    ASSERT_TRUE(mesh.IntersectSegment(short_, false, &hit));
    EXPECT_FLOAT_EQ(hit.t, 3.0f);

    // Bounds that miss the segment hide the triangles: nothing touched.
    mesh.bounds.kind = 0;
    mesh.bounds.sphere.centre = Vector3(100, 100, 100);
    mesh.bounds.sphere.radius = 1;
    ModelHit untouched;
    untouched.t = 42;
    untouched.modelDelta = Vector3(0, 0, 0);
    EXPECT_FALSE(mesh.IntersectSegment(through, false, &untouched));
    EXPECT_FLOAT_EQ(untouched.t, 42.0f);
    EXPECT_EQ(untouched.modelDelta, Vector3(0, 0, 0));
}

// ---- random vertices ----

TEST(RigidMeshVertices, RandomVerticesAreUniformAndStayInside) {
    ResetRandom();
    SeedRandom(12345);
    RigidMesh mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    int counts[3] = {};
    for (int i = 0; i < 30000; ++i) {
        Vector3 v;
        mesh.RandomVertex(v);
        const int index = static_cast<int>(v.x);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        ++counts[index];
    }
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
    RigidMesh empty;
    Vector3 v(5, 5, 5);
    empty.RandomVertex(v);
    EXPECT_EQ(v, Vector3(0, 0, 0));
    ResetRandom();
}

TEST(RigidMeshVertices, RandomTrianglePointsCoverEveryTriangleAndStayOnIt) {
    ResetRandom();
    SeedRandom(777);
    // Two unit right triangles side by side in the z = 0 plane, x 0..1 and
    // 10..11, and a third standing in the x = 20 plane.
    RigidMesh mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 10, 0, 0, 11, 0, 0, 10, 1, 0, 20, 0, 0, 20, 1, 0, 20, 0, 1};
    mesh.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    int counts[3] = {};
    for (int i = 0; i < 30000; ++i) {
        const Vector3 p = mesh.RandomTrianglePoint();
        // The point lies inside its triangle: a + b <= 1 in its corner's
        // frame.
        const int t = p.x >= 15.0f ? 2 : (p.x >= 5.0f ? 1 : 0);
        ++counts[t];
        const float a = t == 2 ? p.y : p.x - (t == 1 ? 10.0f : 0.0f);
        const float b = t == 2 ? p.z : p.y;
        ASSERT_GE(a, 0.0f);
        ASSERT_GE(b, 0.0f);
        ASSERT_LE(a + b, 1.0f + 1e-6f);
        ASSERT_EQ(t == 2 ? p.x - 20.0f : p.z, 0.0f);
    }
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
    // Six draws a point: the same state as six plain draws from the seed.
    SeedRandom(5);
    mesh.RandomTrianglePoint();
    const std::uint32_t after = RandomState();
    SeedRandom(5);
    for (int i = 0; i < 6; ++i) RandomDraw();
    EXPECT_EQ(RandomState(), after);

    // Without a whole triangle, or naming a vertex past the positions: the
    // origin, and the first without a draw.
    struct Case {
        std::vector<std::uint16_t> indices;
        bool draws;
    };
    const Case cases[] = {{{}, false}, {{0, 1}, false}, {{0, 1, 9}, true}};
    for (const Case& c : cases) {
        RigidMesh part;
        part.positions = {1, 1, 1, 2, 1, 1, 1, 2, 1};
        part.indices = c.indices;
        SeedRandom(5);
        EXPECT_EQ(part.RandomTrianglePoint(), Vector3(0, 0, 0)) << c.indices.size();
        EXPECT_EQ(RandomState() != 5u, c.draws) << c.indices.size();
    }
    ResetRandom();
}

}  // namespace
