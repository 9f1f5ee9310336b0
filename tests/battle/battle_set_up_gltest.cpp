// A battle started from a scenario on the data maker's first map: it enters
// its first phase with its widget tree, its effect textures and its ambient
// loop; the editor's map preview loads only the two effects it draws; a
// silhouette is read once and kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ui/Widget.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "gfx/Image.h"
#include "gfx/TextureCache.h"
#include "hud/GameView.h"
#include "map/BattleMap.h"
#include "map/MapFile.h"
#include "map/MapObjectMaker.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "platform/Random.h"
#include "platform/SoundVoice.h"
#include "scene/MapObjects.h"
#include "support/FakeBattleHost.h"
#include "support/MadeDataGlTest.h"
#include "turns/MissionParameters.h"

namespace {

// Starting a battle touches state that outlives a test: the map object maker, the mission
// parameters, the random generator, the id registries and the texture cache. The fixture saves or
// resets the first four around each test; the cache may hold entries from earlier tests, so its
// counts are compared with those taken beforehand.
class BattleStartGl : public MadeDataGlTest {
protected:
    void SetUp() override {
        MadeDataGlTest::SetUp();
        ClearIdRegistries();
        SeedRandom(3);
        // Setting a maker returns the one it replaces, which TearDown puts back.
        previousMaker = SetMapObjectMaker(InstallMapObjectMaker());
        savedMission = gMissionParameters;
        gMissionParameters = MissionParameters();
        // A root widget is made only if the environment has none. Otherwise ownRoot stays null and
        // resetting it in TearDown does nothing.
        if (gEnvironment->Root() == nullptr) ownRoot = std::make_unique<Widget>(nullptr, 0, 0, 1024, 768, false, true, false);
    }
    void TearDown() override {
        gMissionParameters = savedMission;
        SetMapObjectMaker(previousMaker);
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
        // Widgets closed during the test are deleted while the root still exists; the root made
        // here goes after them.
        gEnvironment->DeleteClosedWidgets();
        ownRoot.reset();
        ClearIdRegistries();
        MadeDataGlTest::TearDown();
    }
    // The count of the cached texture of the name (-1 when not cached).
    static std::int32_t TextureCount(const std::string& name) {
        // A texture that is cached but used by nobody gives 0, so -1 stays free to mean that there
        // is no entry at all.
        const TextureEntry* entry = gEnvironment->Textures().CachedTexture(name);
        return entry != nullptr ? entry->refCount : -1;
    }

    FakeBattleHost host;
    MapObjectMaker* previousMaker = nullptr;
    MissionParameters savedMission;
    std::unique_ptr<Widget> ownRoot;
};

TEST_F(BattleStartGl, ABattleFromAScenarioOnTheFirstMapEntersItsFirstPhaseWithItsInterfaceTexturesAndLoop) {
    std::unique_ptr<Stream> file(gEnvironment->OpenExistingFile(FilePath("data\\maps\\first map.map"), true));
    ASSERT_NE(file, nullptr);
    MapData data;
    ASSERT_EQ(ReadMapFile(*file, data), MapSectionResult::kRead);

    host.playMode = 0;  // against the computer
    host.localSide = 0;
    MissionParameters mission;
    mission.intelSide = 1;
    // Minutes since midnight: 20 * 60 = 1200 is eight in the evening. The ambient loop checked at
    // the end follows from this hour.
    mission.startTime = 20 * 60;  // at night
    Battle battle(Battle::kNewGamePhase);
    MapBuildOptions options;
    options.startingBattle = true;
    // The battle has to exist before the map is built, since building the map attaches it to the
    // battle, as the next check shows. The release gives up the test's ownership, so the map is
    // not deleted a second time here.
    BattleMap* map = BattleMap::FromMapData(data, options).release();
    ASSERT_EQ(battle.map, map);
    battle.StartFromScenario(nullptr, &mission, 0, 0);

    EXPECT_EQ(battle.Phase(), 2) << "the side without the intel sets up first";
    ASSERT_NE(battle.rootWidget, nullptr);
    ASSERT_NE(battle.gameView, nullptr);
    EXPECT_EQ(battle.gameView->Parent(), battle.rootWidget);
    EXPECT_NE(battle.commandPanel, nullptr);

    // Every frame of every sequence came from the data folder.
    const std::pair<std::int32_t, const char*> firstFrames[] = {
        {Battle::kFlameTexture, "flame001"},          {Battle::kBlackSmokeTexture, "smoke black"},
        {Battle::kExplosionTexture, "explosiona001"}, {Battle::kMuzzleStarTexture, "muzzle flash star"},
        {Battle::kMuzzleFireTexture, "muzzle fire001"}};
    for (const auto& [row, name] : firstFrames) {
        ASSERT_FALSE(battle.effectTextures[row].empty()) << name;
        const TextureEntry* entry = gEnvironment->Textures().CachedTexture(name);
        ASSERT_NE(entry, nullptr) << name;
        // The battle must use the very texture in the cache, not a second copy loaded under the
        // same name.
        EXPECT_EQ(battle.effectTextures[row][0]->texture, entry->texture) << name;
        // An entry in the cache does not prove that the file was found, because a failed load
        // leaves a small placeholder under the name. The width tells the two apart.
        EXPECT_GT(entry->width, 2) << name << " is a made picture, not the placeholder";
    }
    EXPECT_EQ(battle.effectTextures[Battle::kFlameTexture].size(), 39u);
    EXPECT_EQ(battle.effectTextures[Battle::kExplosionTexture].size(), 25u);
    EXPECT_EQ(battle.effectTextures[Battle::kMuzzleFireTexture].size(), 5u);
    // The last of the 39 flame frames, so the numbering in the file names runs to the end of the
    // sequence.
    EXPECT_NE(gEnvironment->Textures().CachedTexture("flame039"), nullptr);
    // OpenGL gives no texture the name 0, so 0 means not loaded, as the editor's preview expects
    // below.
    EXPECT_NE(battle.casingTexture.texture, 0u);
    for (const std::unique_ptr<Image>& image : battle.ratingImages) {
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->IsLoaded());
    }

    ASSERT_NE(battle.ambientSound, nullptr);
    EXPECT_TRUE(battle.ambientSound->Playing());
    EXPECT_EQ(battle.ambientSound->Name(), "background night combat");
}

TEST_F(BattleStartGl, TheEditorsMapPreviewLoadsOnlyTheFlameAndTheBlackSmoke) {
    // The counts before the preview are the baseline. A texture not cached yet (-1) must end at 1,
    // one cached but unused (0) also at 1, and one used twice at 3.
    const std::int32_t flames = TextureCount("flame001");
    const std::int32_t blackSmoke = TextureCount("smoke black");
    const std::int32_t explosions = TextureCount("explosiona001");
    const std::int32_t stars = TextureCount("muzzle flash star");
    {
        // The inner block ends the preview's life before the last check, which looks at what its
        // destructor gave back.
        Battle preview(Battle::kEditorPreviewPhase);
        EXPECT_EQ(TextureCount("flame001"), flames < 0 ? 1 : flames + 1);
        EXPECT_EQ(TextureCount("smoke black"), blackSmoke < 0 ? 1 : blackSmoke + 1);
        EXPECT_EQ(TextureCount("explosiona001"), explosions);
        EXPECT_EQ(TextureCount("muzzle flash star"), stars);
        EXPECT_TRUE(preview.effectTextures[Battle::kExplosionTexture].empty());
        EXPECT_EQ(preview.casingTexture.texture, 0u);
    }
    // A texture that the preview loaded first ends at 0 and not at -1: its entry stays in the
    // cache without users.
    EXPECT_EQ(TextureCount("flame001"), flames < 0 ? 0 : flames) << "given back with the battle";
}

TEST_F(BattleStartGl, ASilhouetteAskedTwiceIsReadOnce) {
    Battle battle(Battle::kEditorPreviewPhase);
    Image* first = battle.SilhouetteImage("stryker");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsLoaded());
    // The same pointer shows that the second request was served from the cache.
    EXPECT_EQ(battle.SilhouetteImage("stryker"), first);
    Image* missing = battle.SilhouetteImage("no such vehicle");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsLoaded()) << "the placeholder";
    // The name without a picture takes an entry too, so its placeholder is kept like a real
    // silhouette.
    EXPECT_EQ(battle.silhouetteCache.size(), 2u);
}

}  // namespace
