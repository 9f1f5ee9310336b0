// The animation and model caches over a temporary data folder: substitutes
// for missing files cached under the requested name, reference counts and
// purges, rigid-model linking, and damaged files that must fail cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Animation.h"
#include "model/AnimationCache.h"
#include "model/ModelCache.h"
#include "model/RigidMesh.h"
#include "model/SkinnedMesh.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "support/DataFolderTest.h"

namespace {

// Copies by length and not up to a terminator, since these files are full of zero bytes.
std::string Bytes(const MemoryStream& s) {
    return std::string(reinterpret_cast<const char*>(s.Data()), s.StoredBytes());
}

// A little-endian u32 written over the bytes at offset.
void Patch(std::string& bytes, std::size_t offset, std::uint32_t value) {
    // The lowest byte goes first, so 0x7FFFFFFF is stored as FF FF FF 7F. The four bytes must
    // already exist, because nothing is appended.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// ---- files for the caches ----

class ResourceCaches : public DataFolderTest {
protected:
    using DataFolderTest::Write;
    // Declaring this overload would hide the base class's Write for strings, which it calls
    // itself. The using declaration above keeps both visible.
    void Write(const std::string& name, const MemoryStream& bytes) { Write(name, Bytes(bytes)); }
    // The index of the folder as written so far.
    void Index() { resources_.BuildIndex(); }

    // Both caches look files up in the fixture's one resource manager, so a test writes its files
    // first, then calls Index, then asks a cache.
    AnimationCache animations{resources_};
    ModelCache models{resources_};
};

// One bone's track for AniFile. An empty parent makes it a root, and only x varies, because y and
// z are written as zero.
struct TrackSpec {
    std::string name, parent;
    std::vector<std::pair<std::uint32_t, float>> xKeys;  // time, x
};

// Builds an animation file in memory. The header is a 4-byte length and seven floats, which puts
// the track count at offset 32 and the first track at 36. The damage test patches by these
// offsets, so a change of layout here must be carried over there.
std::string AniFile(std::uint32_t length, const std::vector<TrackSpec>& tracks) {
    MemoryStream s;
    s.WriteU32(length);
    for (int i = 0; i < 7; ++i) s.WriteFloat(0.0f);
    s.WriteU32(static_cast<std::uint32_t>(tracks.size()));
    for (const TrackSpec& t : tracks) {
        s.WriteString(t.name);
        s.WriteString(t.parent);
        s.WriteU32(0);
        // The number of position keys, each 16 bytes long: a time and three floats.
        s.WriteU32(static_cast<std::uint32_t>(t.xKeys.size()));
        for (const auto& [time, x] : t.xKeys) {
            s.WriteU32(time);
            s.WriteFloat(x);
            s.WriteFloat(0.0f);
            s.WriteFloat(0.0f);
        }
        s.WriteU32(0);
    }
    return Bytes(s);
}

// The start shared by skinned and rigid records: one triangle over three vertices. Each writer
// must call it first, since the reader takes the fields strictly in this order.
void WriteCommonPart(MemoryStream& s, const std::string& name) {
    s.WriteU8(0);
    s.WriteString(name);
    s.WriteZeros(177);  // bounding volumes
    s.WriteU32(3);      // indices
    for (std::uint16_t i = 0; i < 3; ++i) s.WriteU16(i);
    s.WriteU32(6);  // texture coordinates, two per vertex
    for (int i = 0; i < 6; ++i) s.WriteFloat(0.0f);
    // Must agree with the indices above, which run from 0 to 2.
    s.WriteU32(2);  // highest vertex index
    // One property follows, as a name and a value. The linking test reads it back as "leafsize"
    // with the value "0.5".
    s.WriteI16(1);
    s.WriteString("leafsize");
    s.WriteString("0.5");
}

// A skinned record: the common part, one bone, three vertices on it, one
// draw group.
void WriteSkinnedRecord(MemoryStream& s, const std::string& name) {
    WriteCommonPart(s, name);
    s.WriteU32(1);
    s.WriteString("bip01");
    s.WriteString("");
    // Three zeros, then an identity transform of twelve floats: the ones fall at i = 3, 7 and 11,
    // the diagonal of the 3x3 part, and the last three floats are a zero translation.
    for (int i = 0; i < 15; ++i) s.WriteFloat(i >= 3 && (i - 3) % 4 == 0 ? 1.0f : 0.0f);
    s.WriteU32(0);      // hot spots
    s.WriteZeros(177);  // bounds
    // Counts vertices, so nine floats follow. The rigid record counts the single floats instead.
    s.WriteU32(3);
    for (int i = 0; i < 9; ++i) s.WriteFloat(static_cast<float>(i));
    s.WriteU32(3);
    for (int i = 0; i < 3; ++i) {
        s.WriteU8(0);
        s.WriteU8(0);
        s.WriteFloat(1.0f);
    }
    s.WriteU32(0);  // duplicates
    s.WriteU32(0);  // smoothing
    s.WriteU32(1);
    s.WriteU32(1);
    s.WriteU32(0);
    s.WriteU32(2);
    for (int i = 0; i < 12; ++i) s.WriteFloat(1.0f);
    s.WriteString("");
}

void WriteRigidRecord(MemoryStream& s, const std::string& name, const std::string& parent) {
    WriteCommonPart(s, name);
    s.WriteString(parent);
    // Two identity frames of twelve floats each. The ones fall at 0, 4 and 8 in the first and at
    // 12, 16 and 20 in the second, and the last three floats of each are a zero translation.
    for (int i = 0; i < 24; ++i) s.WriteFloat(i % 4 == 0 ? 1.0f : 0.0f);  // joint frames
    s.WriteU32(0);                                                     // hot spots
    for (int i = 0; i < 6; ++i) {
        s.WriteU8(0);
        s.WriteU8(0);
        s.WriteFloat(0.0f);
        s.WriteFloat(0.0f);
    }
    for (int i = 0; i < 12; ++i) s.WriteFloat(0.5f);  // material
    // Derived from the mesh name so that a test can tell whose texture it reads: "hull" gives
    // "hull texture".
    s.WriteString(name + " texture");
    s.WriteZeros(177);  // node bounds
    // Counts floats, not vertices: three vertices of three coordinates.
    s.WriteU32(9);
    for (int i = 0; i < 9; ++i) s.WriteFloat(static_cast<float>(i));
    s.WriteU32(9);  // normals, three per vertex
    // Normals are stored as signed 16-bit values with 32767 as full length, so every third value
    // set gives a normal along +z.
    for (int i = 0; i < 9; ++i) s.WriteI16(i % 3 == 2 ? 32767 : 0);
    s.WriteU32(0);  // vertex groups
}

// Writes a rigid model file from pairs of mesh name and parent name, with a correct count in
// front. The order of the pairs is kept, and it matters: the first mesh is the one the cache
// answers with.
std::string RigidFile(const std::vector<std::pair<std::string, std::string>>& meshes) {
    MemoryStream s;
    s.WriteU32(static_cast<std::uint32_t>(meshes.size()));
    for (const auto& [name, parent] : meshes) WriteRigidRecord(s, name, parent);
    return Bytes(s);
}

// ---- animations ----

TEST_F(ResourceCaches, MissingAnimationIsAnEmptyOneCachedUnderItsName) {
    Index();
    // With the last argument false a missing file gives a substitute, 1 ms long and without
    // tracks.
    Animation* walk = animations.Animation("walk", false, false, false, false, false);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->LengthMs(), 1u);
    EXPECT_TRUE(walk->Tracks().empty());
    EXPECT_EQ(animations.AnimationRefCount("walk"), 1);
    // The last argument refuses new substitutes only. An entry already cached is found by its
    // name, although the flags differ from the first request, and the request counts as another
    // reference.
    EXPECT_EQ(animations.Animation("walk", true, false, false, false, true), walk);  // the substitute again
    EXPECT_EQ(animations.AnimationRefCount("walk"), 2);

    EXPECT_EQ(animations.Animation("run", false, false, false, false, true), nullptr);
    // A count of -1 stands for a name without an entry, so the refused request left no trace.
    EXPECT_EQ(animations.AnimationRefCount("run"), -1);  // nothing cached
    EXPECT_EQ(animations.LoadAnimation("run", false, false, false, false), nullptr);
}

TEST_F(ResourceCaches, LoadedAnimationBindsBoneIdsAndTakesRootMotion) {
    // The file calls its root "bip02" on purpose, because the reader has to store such bones under
    // "bip01" names.
    Write("walk.ani", AniFile(1000, {{"bip02", "", {{0, 0.0f}, {500, 1.2f}, {1000, 2.0f}}},
                                     {"bip02 l thigh", "bip02", {{0, 0.0f}}}}));
    // Tracks intern their bone names in the Environment's resources, so the
    // cache under test is the Environment's own.
    OsFakeBackend fake;
    fake.desktop = {1024, 768, 32, 60};
    Environment environment(nullptr);
    // The base folder is set before the index is built, so that the index covers the temporary
    // folder with walk.ani in it.
    environment.SetFilesBaseFolder(FilePath(folder_.ProgramPath(), true));
    ResourceManager& resources = environment.Resources();
    resources.BuildIndex();
    AnimationCache& cache = environment.Animations();
    // Only the x flag is set, so only the root's travel along x is taken out.
    Animation* walk = cache.Animation("walk", true, false, false, false, false);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->LengthMs(), 1000u);
    ASSERT_EQ(walk->Tracks().size(), 2u);
    const std::uint32_t root = resources.NameId("bip01", false);
    EXPECT_NE(root, 0u);
    EXPECT_EQ(walk->Tracks()[0].nameId, root);
    // The renaming reaches child bones and their parent links too, or the thigh would no longer
    // find its root.
    EXPECT_EQ(walk->Tracks()[1].nameId, resources.NameId("bip01 l thigh", false));
    EXPECT_EQ(walk->Tracks()[1].parentId, root);
    // A root has no parent, which is stored as id 0. That is why the id of a real bone was
    // required to differ from 0 above.
    EXPECT_EQ(walk->Tracks()[0].parentId, 0u);
    // The root's 2 m along x became the root motion and the keys were
    // de-trended: the key at 500 ms keeps 1.2 - 1.0.
    EXPECT_FLOAT_EQ(walk->RootDx(), 2.0f);
    EXPECT_NEAR(walk->Tracks()[0].positionKeys[1].value.x, 0.2f, 1e-6f);
    // The last key loses the whole travel, 2.0 - 2.0, so the root ends where it began.
    EXPECT_NEAR(walk->Tracks()[0].positionKeys[2].value.x, 0.0f, 1e-6f);

    // Without flags the keys stay as read.
    const auto plain = cache.LoadAnimation("walk", false, false, false, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->Tracks()[0].positionKeys[2].value.x, 2.0f);
    EXPECT_FLOAT_EQ(plain->RootDx(), 0.0f);
    cache.ReleaseAnimation(walk);
    ResetFileServices();
}

TEST_F(ResourceCaches, DamagedAnimationsReadAsEmptyWithoutHugeAllocations) {
    std::string hugeTracks = AniFile(100, {});
    // Offset 32 is the track count, after the 4-byte length and 28 bytes of floats. The file
    // claims over four billion tracks and holds none.
    Patch(hugeTracks, 32, 0xFFFFFFFFu);
    Write("huge.ani", hugeTracks);
    std::string hugeKeys = AniFile(100, {{"bip01", "", {{0, 1.0f}}}});
    // The count of position keys in the first track: from 36, a 2-byte string length and the five
    // letters of "bip01", 2 bytes for the empty parent, and the 4-byte zero before it, which makes
    // 49.
    Patch(hugeKeys, 36 + 2 + 5 + 2 + 4, 0x7FFFFFFFu);
    Write("keys.ani", hugeKeys);
    const std::string cut = AniFile(100, {{"bip01", "", {{0, 1.0f}, {10, 2.0f}}}});
    // Only the final 4-byte zero is cut into, and both keys are still whole. Even so the reader
    // must drop the whole clip and not keep a partial one.
    Write("cut.ani", cut.substr(0, cut.size() - 3));
    Index();
    for (const char* name : {"huge", "keys", "cut"}) {
        SCOPED_TRACE(name);
        // Real files only, yet the answer is not null: a file that exists but can't be read gives
        // the empty animation, unlike a missing one.
        Animation* animation = animations.Animation(name, true, true, true, true, true);
        ASSERT_NE(animation, nullptr);  // the file exists
        EXPECT_TRUE(animation->Tracks().empty());
        EXPECT_EQ(animation->LengthMs(), 1u);
    }
}

TEST_F(ResourceCaches, AnimationPurgeRemovesOnlyUnreferencedEntries) {
    Index();
    Animation* a = animations.Animation("a", false, false, false, false, false);
    // Raises the count of "a" to 2, so the single release below leaves it at 1.
    animations.Animation("a", false, false, false, false, false);
    Animation* b = animations.Animation("b", false, false, false, false, false);
    Animation* c = animations.Animation("c", false, false, false, false, false);
    animations.ReleaseAnimation(a);
    animations.ReleaseAnimation(b);
    animations.ReleaseAnimation(c);
    animations.ReleaseAnimation(c);  // released once too often: -1
    EXPECT_EQ(animations.AnimationRefCount("b"), 0);  // lowering to 0 deletes nothing yet
    // Removes entries whose count is exactly 0. Here that is "b" alone: "a" stands at 1 and "c" at
    // -1.
    animations.PurgeAnimations();
    EXPECT_EQ(animations.AnimationRefCount("a"), 1);
    EXPECT_EQ(animations.AnimationRefCount("b"), -1);
    // Count -1: kept, and asked again it is the same animation.
    EXPECT_EQ(animations.Animation("c", false, false, false, false, true), c);
    // The request above raised the count from -1 to 0. It allowed no substitute and there is no
    // file, so it could only be answered from an entry that survived the purge.
    EXPECT_EQ(animations.AnimationRefCount("c"), 0);
    // A purged name loads afresh.
    EXPECT_NE(animations.Animation("b", false, false, false, false, false), nullptr);
    // The count starts again at 1. Comparing the new pointer with the old b would prove nothing,
    // as freed memory may be handed out again at the same address.
    EXPECT_EQ(animations.AnimationRefCount("b"), 1);
}

// ---- models ----

TEST_F(ResourceCaches, MissingModelFilesGiveCachedSubstitutes) {
    Index();
    // With the last argument true, missing model files give null and leave the cache as it was.
    EXPECT_EQ(models.LoadSkinnedMeshFile("soldier", "", true), nullptr);
    EXPECT_EQ(models.LoadRigidMeshFile("tank", true), nullptr);
    EXPECT_EQ(models.CachedModelCount(), 0u);

    SkinnedMesh* soldier = models.LoadSkinnedMeshFile("soldier", "body", false);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->name, "");
    // The entry belongs to the file name, so the substitute is found again although no mesh is
    // named this time and new substitutes are refused.
    EXPECT_EQ(models.LoadSkinnedMeshFile("soldier", "", true), soldier);

    RigidMesh* tank = models.LoadRigidMeshFile("tank", false);
    ASSERT_NE(tank, nullptr);
    // The placeholder is one small upright triangle in the plane y = 0, with corners at (0, 0, 0),
    // (0.2, 0, 0) and (0.1, 0, 0.2).
    EXPECT_EQ(tank->positions, (std::vector<float>{0, 0, 0, 0.2f, 0, 0, 0.1f, 0, 0.2f}));
    EXPECT_EQ(tank->indices, (std::vector<std::uint16_t>{0, 1, 2}));
    EXPECT_EQ(tank->maxVertexIndex, 2u);
    // Index 1 is the y component of the first vertex's normal, at full length and so square to the
    // triangle.
    EXPECT_EQ(tank->normals[1], 32767);
    EXPECT_TRUE(tank->IsRoot());
    EXPECT_EQ(models.LoadRigidMeshFile("tank", true), tank);
    // A name names one kind of model only.
    EXPECT_EQ(models.LoadSkinnedMeshFile("tank", "", false), nullptr);
    // A name cached as the other kind is refused even when substitutes are allowed. Neither
    // refusal adds an entry, so the count stays at 2.
    EXPECT_EQ(models.LoadRigidMeshFile("soldier", false), nullptr);

    EXPECT_EQ(models.CachedModelCount(), 2u);
    // The cache owns its models, so soldier and tank must not be used after this.
    models.DestroyModels();
    EXPECT_EQ(models.CachedModelCount(), 0u);
}

TEST_F(ResourceCaches, RigidMeshesAreLinkedByParentName) {
    // The wheel stands before its axle, so linking can't depend on a parent being read first. The
    // axle names no parent and goes under the first mesh, while "lost" and "mirror" name parents
    // that can't be linked.
    Write("truck.mdr", RigidFile({{"hull", ""}, {"wheel", "axle"}, {"axle", ""}, {"lost", "nobody"},
                                  {"mirror", "mirror"}}));
    Index();
    RigidMesh* hull = models.LoadRigidMeshFile("truck", false);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->name, "hull");
    EXPECT_EQ(hull->textureName, "hull texture");
    EXPECT_EQ(hull->properties.at("leafsize"), "0.5");
    EXPECT_EQ(hull->positions.size(), 9u);
    // Only the axle hangs directly on the hull. The two meshes that can't be linked are not
    // attached to it as a fallback.
    ASSERT_EQ(hull->subMeshes.size(), 1u);
    RigidMesh* axle = hull->subMeshes[0];
    EXPECT_EQ(axle->name, "axle");
    EXPECT_EQ(axle->parent, hull);
    ASSERT_EQ(axle->subMeshes.size(), 1u);
    RigidMesh* wheel = axle->subMeshes[0];
    EXPECT_EQ(wheel->name, "wheel");
    EXPECT_EQ(wheel->parent, axle);
    // Linking uses up the parent's name: once the parent pointer is set, the name is cleared.
    EXPECT_FALSE(wheel->HasParentName());
    EXPECT_FALSE(wheel->IsRoot());
    EXPECT_TRUE(hull->IsRoot());
    EXPECT_EQ(models.LoadRigidMeshFile("truck", true), hull);
}

// Calls the linking step directly on a list, because the cache hands out only the first mesh and
// the unlinked ones could not be inspected through it.
TEST(RigidLinking, UnmatchedAndSelfNamedParentsStayUnlinked) {
    MeshList meshes;
    for (const auto& [name, parent] : std::vector<std::pair<std::string, std::string>>{
             {"root", ""}, {"self", "self"}, {"lost", "nobody"}, {"a", ""}, {"b", ""}}) {
        auto mesh = std::make_unique<RigidMesh>();
        mesh->name = name;
        mesh->parentName = parent;
        meshes.push_back(std::move(mesh));
    }
    LinkRigidMeshes(meshes);
    // The list holds its meshes by a base type, hence the casts. Every entry is still in its place
    // after linking, so the indices match the order above.
    auto* root = static_cast<RigidMesh*>(meshes[0].get());
    auto* self = static_cast<RigidMesh*>(meshes[1].get());
    auto* lost = static_cast<RigidMesh*>(meshes[2].get());
    // Meshes without a parent name go under the first mesh, in list order.
    ASSERT_EQ(root->subMeshes.size(), 2u);
    EXPECT_EQ(root->subMeshes[0]->name, "a");
    EXPECT_EQ(root->subMeshes[1]->name, "b");
    EXPECT_TRUE(self->IsRoot());
    // Unlike a linked mesh, an unlinked one keeps its parent name. A mesh must not become its own
    // child, or a walk down the tree would never end.
    EXPECT_EQ(self->parentName, "self");
    EXPECT_TRUE(self->subMeshes.empty());
    EXPECT_TRUE(lost->IsRoot());
    EXPECT_EQ(lost->parentName, "nobody");
}

TEST_F(ResourceCaches, SkinnedFilesAnswerTheNamedMeshOrTheFirst) {
    MemoryStream file;
    file.WriteU32(2);
    WriteSkinnedRecord(file, "body");
    WriteSkinnedRecord(file, "head");
    Write("soldier.mds", file);
    Index();
    // The first request loads the whole file, so the later ones for other meshes are answered from
    // the same entry.
    SkinnedMesh* head = models.LoadSkinnedMeshFile("soldier", "head", false);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->name, "head");
    EXPECT_EQ(models.LoadSkinnedMeshFile("soldier", "", false)->name, "body");
    // An unknown mesh name falls back to the first mesh of the file and not to an empty
    // substitute.
    EXPECT_EQ(models.LoadSkinnedMeshFile("soldier", "helmet", false)->name, "body");
    // One entry for the file, however many of its meshes were asked for.
    EXPECT_EQ(models.CachedModelCount(), 1u);
}

TEST_F(ResourceCaches, DamagedModelFilesKeepTheRecordsBeforeTheDamage) {
    MemoryStream huge;
    // Claims over two billion records but holds one. The reader must neither reserve room for them
    // all nor give up the one that is whole.
    huge.WriteU32(0x7FFFFFFFu);
    WriteRigidRecord(huge, "only", "");
    Write("huge.mdr", huge);
    MemoryStream empty;
    empty.WriteU32(0);
    Write("empty.mdr", empty);
    MemoryStream hugeIndices;
    // Written by hand in the order of WriteCommonPart, up to the index count. That count is huge
    // and no data follows it, so the only record is never whole.
    hugeIndices.WriteU32(1);
    hugeIndices.WriteU8(0);
    hugeIndices.WriteString("x");
    hugeIndices.WriteZeros(177);
    hugeIndices.WriteU32(0xFFFFFFF0u);
    Write("indices.mdr", hugeIndices);
    Index();

    MeshList list;
    // Reading succeeds as soon as one whole record was found, even if the file breaks off after
    // it.
    EXPECT_TRUE(models.ReadRigidMeshes("huge", list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->name, "only");
    list.clear();
    EXPECT_FALSE(models.ReadRigidMeshes("empty", list));
    EXPECT_FALSE(models.ReadRigidMeshes("indices", list));
    EXPECT_FALSE(models.ReadRigidMeshes("missing", list));
    // A failed read adds nothing to the list, not even a partly read mesh.
    EXPECT_TRUE(list.empty());
    // Files that hold no whole mesh get the placeholder like missing ones.
    RigidMesh* placeholder = models.LoadRigidMeshFile("indices", false);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->indices.size(), 3u);
}

}  // namespace
