// The resource manager's name ids and bone levels, and its animation and
// model caches over a temporary data folder: substitutes for missing files
// cached under the requested name, reference counts and purges, rigid-model
// linking, and damaged files that must fail cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Animation.h"
#include "model/RigidMesh.h"
#include "model/SkinnedMesh.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "support/DataFolderTest.h"

namespace {

std::string Bytes(const MemoryStream& s) {
    return std::string(reinterpret_cast<const char*>(s.Data()), s.StoredBytes());
}

// A little-endian u32 written over the bytes at offset.
void Patch(std::string& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// ---- name ids ----

class NameIds : public ::testing::Test {
protected:
    void SetUp() override { ResetNameIdCounter(); }
    void TearDown() override { ResetNameIdCounter(); }
    ResourceManager resources_;
};

TEST_F(NameIds, FirstIdIsOneAndKnownNamesKeepTheirIds) {
    EXPECT_EQ(resources_.NameId("turret", false), 0u);
    EXPECT_EQ(resources_.NameId("turret", true), 1u);
    EXPECT_EQ(resources_.NameId("hull", true), 2u);
    EXPECT_EQ(resources_.NameId("turret", true), 1u);
    EXPECT_EQ(resources_.NameId("turret", false), 1u);
    EXPECT_EQ(resources_.NameId("", true), 3u);  // the empty name is a name too
    // One counter for the whole program: another manager goes on from it.
    ResourceManager other;
    EXPECT_EQ(other.NameId("turret", true), 4u);
}

TEST_F(NameIds, BipNamesWithOtherDigitsShareTheBip01Id) {
    const std::uint32_t hand = resources_.NameId("bip01 l hand", true);
    EXPECT_EQ(resources_.NameId("bip02 l hand", true), hand);
    EXPECT_EQ(resources_.NameId("bip37 l hand", true), hand);
    // Without create the name is looked up as it stands.
    EXPECT_EQ(resources_.NameId("bip02 l hand", false), 0u);
    std::string name;
    EXPECT_TRUE(resources_.NameOfId(hand, name));
    EXPECT_EQ(name, "bip01 l hand");

    // A new bip02 name is entered under its bip01 form.
    const std::uint32_t head = resources_.NameId("bip02 head", true);
    EXPECT_EQ(resources_.NameId("bip01 head", false), head);
    EXPECT_EQ(resources_.NameId("bip02 head", false), 0u);

    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"bip01 pelvis", "bip01 pelvis"}, Case{"bip02", "bip01"}, Case{"bip99x", "bip01x"},
                          Case{"bipa2 spine", "bipa2 spine"}, Case{"bip2a spine", "bip2a spine"},
                          Case{"bip0", "bip0"}, Case{"Bip02 head", "Bip02 head"}, Case{"xbip02", "xbip02"},
                          Case{"bip00 root", "bip01 root"}}) {
        EXPECT_EQ(NormalisedBoneName(c.in), c.out) << c.in;
    }
}

TEST_F(NameIds, NameOfAnUnknownIdIsEmpty) {
    std::string name = "left over";
    EXPECT_FALSE(resources_.NameOfId(7, name));
    EXPECT_EQ(name, "");
    EXPECT_FALSE(resources_.NameOfId(0, name));
}

TEST_F(NameIds, BoneLevelsKeepTheFirstLevelAndAnswerZeroWithoutOne) {
    const std::uint32_t pelvis = resources_.NameId("bip01 pelvis", true);
    const std::uint32_t spine = resources_.NameId("bip01 spine", true);
    resources_.SetBoneLevel("bip01 pelvis", 1, false);
    resources_.SetBoneLevel("bip01 pelvis", 5, true);
    EXPECT_EQ(resources_.BoneLevelOfId(pelvis), 1);
    EXPECT_EQ(resources_.BoneLevelOfId(spine), 0);  // a name without a level
    EXPECT_EQ(resources_.BoneLevelOfId(999), 0);    // no name has the id
    resources_.SetBoneLevel("bip01 spine", 3, true);
    EXPECT_EQ(resources_.BoneLevelOfId(spine), 3);
    // Without keep the table starts again.
    resources_.SetBoneLevel("bip01 spine", 4, false);
    EXPECT_EQ(resources_.BoneLevelOfId(pelvis), 0);
    EXPECT_EQ(resources_.BoneLevelOfId(spine), 4);
}

// ---- files for the caches ----

class ResourceCaches : public DataFolderTest {
protected:
    using DataFolderTest::Write;
    void Write(const std::string& name, const MemoryStream& bytes) { Write(name, Bytes(bytes)); }
};

struct TrackSpec {
    std::string name, parent;
    std::vector<std::pair<std::uint32_t, float>> xKeys;  // time, x
};

std::string AniFile(std::uint32_t length, const std::vector<TrackSpec>& tracks) {
    MemoryStream s;
    s.WriteU32(length);
    for (int i = 0; i < 7; ++i) s.WriteFloat(0.0f);
    s.WriteU32(static_cast<std::uint32_t>(tracks.size()));
    for (const TrackSpec& t : tracks) {
        s.WriteString(t.name);
        s.WriteString(t.parent);
        s.WriteU32(0);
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

void WriteCommonPart(MemoryStream& s, const std::string& name) {
    s.WriteU8(0);
    s.WriteString(name);
    s.WriteZeros(177);  // bounding volumes
    s.WriteU32(3);      // indices
    for (std::uint16_t i = 0; i < 3; ++i) s.WriteU16(i);
    s.WriteU32(6);  // texture coordinates, two per vertex
    for (int i = 0; i < 6; ++i) s.WriteFloat(0.0f);
    s.WriteU32(2);  // highest vertex index
    s.WriteI16(1);
    s.WriteString("leafsize");
    s.WriteString("0.5");
}

void WriteRigidRecord(MemoryStream& s, const std::string& name, const std::string& parent) {
    WriteCommonPart(s, name);
    s.WriteString(parent);
    for (int i = 0; i < 24; ++i) s.WriteFloat(i % 4 == 0 ? 1.0f : 0.0f);  // joint frames
    s.WriteU32(0);                                                     // hot spots
    for (int i = 0; i < 6; ++i) {
        s.WriteU8(0);
        s.WriteU8(0);
        s.WriteFloat(0.0f);
        s.WriteFloat(0.0f);
    }
    for (int i = 0; i < 12; ++i) s.WriteFloat(0.5f);  // material
    s.WriteString(name + " texture");
    s.WriteZeros(177);  // node bounds
    s.WriteU32(9);
    for (int i = 0; i < 9; ++i) s.WriteFloat(static_cast<float>(i));
    s.WriteU32(9);  // normals, three per vertex
    for (int i = 0; i < 9; ++i) s.WriteI16(i % 3 == 2 ? 32767 : 0);
    s.WriteU32(0);  // vertex groups
}

std::string RigidFile(const std::vector<std::pair<std::string, std::string>>& meshes) {
    MemoryStream s;
    s.WriteU32(static_cast<std::uint32_t>(meshes.size()));
    for (const auto& [name, parent] : meshes) WriteRigidRecord(s, name, parent);
    return Bytes(s);
}

// ---- animations ----

TEST_F(ResourceCaches, MissingAnimationIsAnEmptyOneCachedUnderItsName) {
    ResourceManager& resources = Resources();
    Animation* walk = resources.Animation("walk", false, false, false, false, false);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->LengthMs(), 1u);
    EXPECT_TRUE(walk->Tracks().empty());
    EXPECT_EQ(resources.AnimationRefCount("walk"), 1);
    EXPECT_EQ(resources.Animation("walk", true, false, false, false, true), walk);  // the substitute again
    EXPECT_EQ(resources.AnimationRefCount("walk"), 2);

    EXPECT_EQ(resources.Animation("run", false, false, false, false, true), nullptr);
    EXPECT_EQ(resources.AnimationRefCount("run"), -1);  // nothing cached
    EXPECT_EQ(resources.LoadAnimation("run", false, false, false, false), nullptr);
}

TEST_F(ResourceCaches, LoadedAnimationBindsBoneIdsAndTakesRootMotion) {
    Write("walk.ani", AniFile(1000, {{"bip02", "", {{0, 0.0f}, {500, 1.2f}, {1000, 2.0f}}},
                                     {"bip02 l thigh", "bip02", {{0, 0.0f}}}}));
    ResourceManager& resources = Resources();
    Animation* walk = resources.Animation("walk", true, false, false, false, false);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->LengthMs(), 1000u);
    ASSERT_EQ(walk->Tracks().size(), 2u);
    const std::uint32_t root = resources.NameId("bip01", false);
    EXPECT_NE(root, 0u);
    EXPECT_EQ(walk->Tracks()[0].nameId, root);
    EXPECT_EQ(walk->Tracks()[1].nameId, resources.NameId("bip01 l thigh", false));
    EXPECT_EQ(walk->Tracks()[1].parentId, root);
    EXPECT_EQ(walk->Tracks()[0].parentId, 0u);
    // The root's 2 m along x became the root motion and the keys were
    // de-trended: the key at 500 ms keeps 1.2 - 1.0.
    EXPECT_FLOAT_EQ(walk->RootDx(), 2.0f);
    EXPECT_NEAR(walk->Tracks()[0].positionKeys[1].value.x, 0.2f, 1e-6f);
    EXPECT_NEAR(walk->Tracks()[0].positionKeys[2].value.x, 0.0f, 1e-6f);

    // Without flags the keys stay as read.
    const auto plain = resources.LoadAnimation("walk", false, false, false, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->Tracks()[0].positionKeys[2].value.x, 2.0f);
    EXPECT_FLOAT_EQ(plain->RootDx(), 0.0f);
}

TEST_F(ResourceCaches, DamagedAnimationsReadAsEmptyWithoutHugeAllocations) {
    std::string hugeTracks = AniFile(100, {});
    Patch(hugeTracks, 32, 0xFFFFFFFFu);
    Write("huge.ani", hugeTracks);
    std::string hugeKeys = AniFile(100, {{"bip01", "", {{0, 1.0f}}}});
    Patch(hugeKeys, 36 + 2 + 5 + 2 + 4, 0x7FFFFFFFu);
    Write("keys.ani", hugeKeys);
    const std::string cut = AniFile(100, {{"bip01", "", {{0, 1.0f}, {10, 2.0f}}}});
    Write("cut.ani", cut.substr(0, cut.size() - 3));
    ResourceManager& resources = Resources();
    for (const char* name : {"huge", "keys", "cut"}) {
        SCOPED_TRACE(name);
        Animation* animation = resources.Animation(name, true, true, true, true, true);
        ASSERT_NE(animation, nullptr);  // the file exists
        EXPECT_TRUE(animation->Tracks().empty());
        EXPECT_EQ(animation->LengthMs(), 1u);
    }
}

TEST_F(ResourceCaches, AnimationPurgeRemovesOnlyUnreferencedEntries) {
    ResourceManager& resources = Resources();
    Animation* a = resources.Animation("a", false, false, false, false, false);
    resources.Animation("a", false, false, false, false, false);
    Animation* b = resources.Animation("b", false, false, false, false, false);
    Animation* c = resources.Animation("c", false, false, false, false, false);
    resources.ReleaseAnimation(a);
    resources.ReleaseAnimation(b);
    resources.ReleaseAnimation(c);
    resources.ReleaseAnimation(c);  // released once too often: -1
    EXPECT_EQ(resources.AnimationRefCount("b"), 0);  // lowering to 0 deletes nothing yet
    resources.PurgeAnimations();
    EXPECT_EQ(resources.AnimationRefCount("a"), 1);
    EXPECT_EQ(resources.AnimationRefCount("b"), -1);
    // Count -1: kept, and asked again it is the same animation.
    EXPECT_EQ(resources.Animation("c", false, false, false, false, true), c);
    EXPECT_EQ(resources.AnimationRefCount("c"), 0);
    // A purged name loads afresh.
    EXPECT_NE(resources.Animation("b", false, false, false, false, false), nullptr);
    EXPECT_EQ(resources.AnimationRefCount("b"), 1);
}

// ---- models ----

TEST_F(ResourceCaches, MissingModelFilesGiveCachedSubstitutes) {
    ResourceManager& resources = Resources();
    EXPECT_EQ(resources.LoadSkinnedMeshFile("soldier", "", true), nullptr);
    EXPECT_EQ(resources.LoadRigidMeshFile("tank", true), nullptr);
    EXPECT_EQ(resources.CachedModelCount(), 0u);

    SkinnedMesh* soldier = resources.LoadSkinnedMeshFile("soldier", "body", false);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->name, "");
    EXPECT_EQ(resources.LoadSkinnedMeshFile("soldier", "", true), soldier);

    RigidMesh* tank = resources.LoadRigidMeshFile("tank", false);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->positions, (std::vector<float>{0, 0, 0, 0.2f, 0, 0, 0.1f, 0, 0.2f}));
    EXPECT_EQ(tank->indices, (std::vector<std::uint16_t>{0, 1, 2}));
    EXPECT_EQ(tank->maxVertexIndex, 2u);
    EXPECT_EQ(tank->normals[1], 32767);
    EXPECT_TRUE(tank->IsRoot());
    EXPECT_EQ(resources.LoadRigidMeshFile("tank", true), tank);
    // A name names one kind of model only.
    EXPECT_EQ(resources.LoadSkinnedMeshFile("tank", "", false), nullptr);
    EXPECT_EQ(resources.LoadRigidMeshFile("soldier", false), nullptr);

    EXPECT_EQ(resources.CachedModelCount(), 2u);
    resources.DestroyModels();
    EXPECT_EQ(resources.CachedModelCount(), 0u);
}

TEST_F(ResourceCaches, RigidMeshesAreLinkedByParentName) {
    Write("truck.mdr", RigidFile({{"hull", ""}, {"wheel", "axle"}, {"axle", ""}, {"lost", "nobody"},
                                  {"mirror", "mirror"}}));
    ResourceManager& resources = Resources();
    RigidMesh* hull = resources.LoadRigidMeshFile("truck", false);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->name, "hull");
    EXPECT_EQ(hull->textureName, "hull texture");
    EXPECT_EQ(hull->properties.at("leafsize"), "0.5");
    EXPECT_EQ(hull->positions.size(), 9u);
    ASSERT_EQ(hull->subMeshes.size(), 1u);
    RigidMesh* axle = hull->subMeshes[0];
    EXPECT_EQ(axle->name, "axle");
    EXPECT_EQ(axle->parent, hull);
    ASSERT_EQ(axle->subMeshes.size(), 1u);
    RigidMesh* wheel = axle->subMeshes[0];
    EXPECT_EQ(wheel->name, "wheel");
    EXPECT_EQ(wheel->parent, axle);
    EXPECT_FALSE(wheel->HasParentName());
    EXPECT_FALSE(wheel->IsRoot());
    EXPECT_TRUE(hull->IsRoot());
    EXPECT_EQ(resources.LoadRigidMeshFile("truck", true), hull);
}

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
    auto* root = static_cast<RigidMesh*>(meshes[0].get());
    auto* self = static_cast<RigidMesh*>(meshes[1].get());
    auto* lost = static_cast<RigidMesh*>(meshes[2].get());
    ASSERT_EQ(root->subMeshes.size(), 2u);
    EXPECT_EQ(root->subMeshes[0]->name, "a");
    EXPECT_EQ(root->subMeshes[1]->name, "b");
    EXPECT_TRUE(self->IsRoot());
    EXPECT_EQ(self->parentName, "self");
    EXPECT_TRUE(self->subMeshes.empty());
    EXPECT_TRUE(lost->IsRoot());
    EXPECT_EQ(lost->parentName, "nobody");
}

TEST_F(ResourceCaches, SkinnedFilesAnswerTheNamedMeshOrTheFirst) {
    MemoryStream file;
    file.WriteU32(2);
    WriteCommonPart(file, "body");
    WriteCommonPart(file, "head");
    Write("soldier.mds", file);
    ResourceManager& resources = Resources();
    SkinnedMesh* head = resources.LoadSkinnedMeshFile("soldier", "head", false);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->name, "head");
    EXPECT_EQ(resources.LoadSkinnedMeshFile("soldier", "", false)->name, "body");
    EXPECT_EQ(resources.LoadSkinnedMeshFile("soldier", "helmet", false)->name, "body");
    EXPECT_EQ(resources.CachedModelCount(), 1u);
}

TEST_F(ResourceCaches, DamagedModelFilesKeepTheRecordsBeforeTheDamage) {
    MemoryStream huge;
    huge.WriteU32(0x7FFFFFFFu);
    WriteRigidRecord(huge, "only", "");
    Write("huge.mdr", huge);
    MemoryStream empty;
    empty.WriteU32(0);
    Write("empty.mdr", empty);
    MemoryStream hugeIndices;
    hugeIndices.WriteU32(1);
    hugeIndices.WriteU8(0);
    hugeIndices.WriteString("x");
    hugeIndices.WriteZeros(177);
    hugeIndices.WriteU32(0xFFFFFFF0u);
    Write("indices.mdr", hugeIndices);
    ResourceManager& resources = Resources();

    MeshList list;
    EXPECT_TRUE(resources.ReadRigidMeshes("huge", list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->name, "only");
    list.clear();
    EXPECT_FALSE(resources.ReadRigidMeshes("empty", list));
    EXPECT_FALSE(resources.ReadRigidMeshes("indices", list));
    EXPECT_FALSE(resources.ReadRigidMeshes("missing", list));
    EXPECT_TRUE(list.empty());
    // Files that hold no whole mesh get the placeholder like missing ones.
    RigidMesh* placeholder = resources.LoadRigidMeshFile("indices", false);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->indices.size(), 3u);
}

}  // namespace
