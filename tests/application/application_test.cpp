// The application object: what its construction loads and prepares, in
// which order, over the data maker's own data and over hand-written string
// tables; the language index and font names; play mode, skill and side
// passwords; destruction writing the preferences back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/TerrainDetail.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "battle/SoundCueNames.h"
#include "editor/Editor.h"
#include "hud/CameraController.h"
#include "map/BattleMap.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/StringTableWriter.h"
#include "support/ApplicationTestRig.h"
#include "support/PreferencesFile.h"
#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"
#include "vehicle/FiringCurveTables.h"
#include "vehicle/TypeTables.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a rig of its own, not yet started. Start builds the application, which reads the
// preferences and string table as it is constructed, so a test must write its files and set held
// keys before calling it.
class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTestRig rig;
};

TEST_F(ApplicationTest, StartUpOverTheDataMakersData) {
    ASSERT_TRUE(rig.MakeData(WARGAME_BINARY_DIR "/tools/datamaker/datamaker"));
    Preferences stored;
    stored.skillLevel = 1;
    stored.detailDistance = 5;
    // A one-letter code has its letter in the high byte: 'D' is 0x44, which gives 0x4400.
    stored.languageCode = 0x4400;  // "D": the string table is made for it
    rig.folder.WriteFile("Preferences.pfc", PreferencesFileBytes(stored));
    // The table is a global and is changed before Start, because the reconciling happens during
    // start-up. The 3 must be back to 0 afterwards.
    kNations[2].services[5].availability = 3;  // no formation type names it

    Application& app = rig.Start();
    EXPECT_EQ(gApplication, &app);
    EXPECT_EQ(gAppController, &app);
    EXPECT_EQ(gCameraController, &CameraController::Instance());

    // The preferences come first, applied: the string table is made for
    // their language, and the terrain detail follows their row.
    EXPECT_EQ(app.preferences.skillLevel, 1);
    // The stored detail distance, 5, selects the factor 20, so the stored row was applied and not
    // just read.
    EXPECT_EQ(gTerrainDetailFactor, 20.0f);
    StringTable& strings = gEnvironment->Strings();
    EXPECT_EQ(strings.Language(), 0x4400);
    // Then the tables, including the hot keys and the soldier names.
    EXPECT_EQ(strings.Lookup("directories", 0), "games");
    EXPECT_GT(strings.LineCount("command keys direct"), 0);
    EXPECT_FALSE(app.reversesWords);
    EXPECT_EQ(app.LanguageIndex(), 0);
    EXPECT_EQ(app.FontName(0), "font monaco 12");
    EXPECT_EQ(app.FontName(13), "font modern big aa");

    // Branch availability, reconciled with the (empty) formation types.
    EXPECT_EQ(kNations[2].services[5].availability, 0);

    // The folders of "directories", made on disk.
    const char* names[8] = {"games", "scenarios", "battles", "saved games", "received turns", "sent turns",
                            "campaigns", "texts"};
    // Folder 0 is the parent and the other seven lie below it. The application keeps its paths
    // with a backslash, while the check on disk uses a forward slash; for i = 1 these are
    // games\scenarios and games/scenarios.
    for (int i = 0; i < 8; ++i) {
        const std::string expected = i == 0 ? "games" : std::string("games\\") + names[i];
        EXPECT_EQ(app.folders[i].path, expected);
        EXPECT_TRUE(app.folders[i].isFolder);
        const fs::path host = i == 0 ? rig.folder.Host("games") : rig.folder.Host(std::string("games/") + names[i]);
        EXPECT_TRUE(fs::is_directory(host)) << host;
    }

    // The bone names with their levels.
    ResourceManager& resources = gEnvironment->Resources();
    // The pairs cover each level from 0 to 7 at least once. The two right fingers 41 and 42 differ
    // by one digit yet belong to levels 6 and 7, so the level hangs on the full name.
    for (const auto& [name, level] : {std::pair<const char*, int>{"bip01", 0}, {"bip01 spine", 0},
                                      {"bip01 r upperarm", 1}, {"bip01 r hand", 2}, {"bip01 r calf", 3},
                                      {"bip01 head", 4}, {"bip01 r toe0", 5}, {"bip01 r finger41", 6},
                                      {"bip01 l finger02", 7}, {"bip01 r finger42", 7}}) {
        const std::uint32_t id = resources.NameId(name, true);
        // Id 0 stands for a name that was not found, so it is ruled out before the level is asked
        // for.
        ASSERT_NE(id, 0u) << name;
        EXPECT_EQ(resources.BoneLevelOfId(id), level) << name;
    }

    // The other subsystems' start-up tables.
    EXPECT_TRUE(AmmoTypesPrepared());
    EXPECT_TRUE(VehicleTypesPrepared());
    EXPECT_EQ(FacadeStyleCount(), 1);
    EXPECT_TRUE(BattleMap::StaticTablesPrepared());
    EXPECT_TRUE(SoundCueNamesPrepared());
    EXPECT_STREQ(kSoundCues[kFirstSpeechCue + 1].name, "american chatter");

    // Initial values.
    EXPECT_EQ(app.version, "DEMO v1.20");
    EXPECT_EQ(app.stage, 0);
    EXPECT_EQ(app.textureReductionMode, 1);
    EXPECT_EQ(app.fileVersion, 52);
    EXPECT_EQ(app.headerVersion, 52);
    EXPECT_EQ(app.selectedWaypoint, -1);
    EXPECT_TRUE(app.sidePasswords[0].empty() && app.sidePasswords[1].empty());
}

TEST_F(ApplicationTest, HoldingVInvertsSkipIntroAndTheChoiceIsWrittenBack) {
    // Both stored values are tried, since holding V inverts the choice instead of setting it:
    // false becomes true and is written as 1, true becomes false and is written as 0.
    for (const bool stored : {false, true}) {
        Preferences prefs;
        prefs.skipIntro = stored;
        rig.folder.WriteFile("Preferences.pfc", PreferencesFileBytes(prefs));
        // The key must be down before Start, because the choice is made during construction. It is
        // let go again before the application stops, and so does not reach the next start.
        rig.fake.heldKeys = {'V'};
        Application& app = rig.Start();
        EXPECT_EQ(app.preferences.skipIntro, !stored);
        rig.fake.heldKeys.clear();
        // Destruction writes the preferences, so the file can be read only after this.
        rig.StopApplication();
        const std::string written = rig.folder.ReadFile("Preferences.pfc");
        ASSERT_EQ(written.size(), 482u);
        EXPECT_EQ(written[184], stored ? 0 : 1);  // the skip-intro byte
    }
    // Without V the choice written back last (play the intro) stands.
    rig.Start();
    // The last round stored true and V turned it into false, which was written back; this start
    // reads that false and leaves it alone.
    EXPECT_FALSE(rig.application->preferences.skipIntro);
}

TEST_F(ApplicationTest, DestructionWritesThePreferencesWithTheSoundDevicesState) {
    Application& app = rig.Start();
    app.preferences.skillLevel = 0;
    app.preferences.soundOn = true;
    // The preference says on and the device says off. The file must hold the device's state, so
    // the byte at 10 ends as 0.
    gEnvironment->Sound().SetEnabled(false);
    rig.StopApplication();
    EXPECT_EQ(gApplication, nullptr);
    EXPECT_EQ(gAppController, nullptr);
    const std::string written = rig.folder.ReadFile("Preferences.pfc");
    ASSERT_EQ(written.size(), 482u);
    EXPECT_EQ(written[0], 2);
    EXPECT_EQ(written[4], 0);   // skill
    EXPECT_EQ(written[10], 0);  // sound follows the device
}

TEST_F(ApplicationTest, TheStoredSoundChoiceSwitchesTheDevice) {
    for (const bool on : {false, true}) {
        // A running application writes its preferences when it stops, so it is stopped before the
        // new file is written; the other way round it would overwrite the file. In the first round
        // nothing is running yet.
        rig.StopApplication();
        Preferences prefs;
        prefs.soundOn = on;
        rig.folder.WriteFile("Preferences.pfc", PreferencesFileBytes(prefs));
        rig.Start();
        // On a machine without a sound device the sound stays off even when the preference asks
        // for it.
        EXPECT_EQ(gEnvironment->Sound().Enabled(), on && gEnvironment->Sound().HasDevice());
    }
}

TEST_F(ApplicationTest, APreferencesPathThatIsAFolderIsIgnored) {
    // A folder in the place of the file cannot be read as preferences, so the default skill, 3,
    // stands.
    fs::create_directories(rig.folder.Host("Preferences.pfc"));
    Application& app = rig.Start();
    EXPECT_EQ(app.preferences.skillLevel, 3);
}

// A hand-written string table with three languages.
std::string ThreeLanguageStrings(const char* reverseLine1, const char* reverseLine2) {
    StringTableWriter writer;
    EXPECT_TRUE(writer.BeginEntry("codes for languages supported"));
    for (const char* code : {"E", "D", "FR"}) EXPECT_TRUE(writer.AddLine(code));
    // This entry has two lines for three languages on purpose: E has an empty code, D has "de",
    // and FR at index 2 lies past the end.
    EXPECT_TRUE(writer.BeginEntry("font file code"));
    EXPECT_TRUE(writer.AddLine(""));
    EXPECT_TRUE(writer.AddLine("de"));
    EXPECT_TRUE(writer.BeginEntry("language reverses words"));
    EXPECT_TRUE(writer.AddLine("no"));
    EXPECT_TRUE(writer.AddLine(reverseLine1));
    EXPECT_TRUE(writer.AddLine(reverseLine2));
    EXPECT_TRUE(writer.BeginEntry("directories"));
    // Start-up takes the names of its eight folders from this entry, so even a table made for
    // language tests supplies them.
    for (const char* name : {"g", "s", "b", "v", "r", "t", "c", "x"}) EXPECT_TRUE(writer.AddLine(name));
    return writer.Text();
}

TEST_F(ApplicationTest, LanguageIndexFontCodeAndWordOrder) {
    struct Case {
        const char* letters;
        int index;
        const char* font;
        bool reverses;
    };
    const Case cases[] = {
        {"E", 0, "font monaco 12", false},
        {"D", 1, "font monaco 12 de", true},     // "YES"
        {"FR", 2, "font monaco 12", false},      // no font code line: no suffix; "yesno"
        {"IT", 0, "font monaco 12", false},      // no match: the default language
    };
    rig.WriteStrings(ThreeLanguageStrings("YES", "yesno"));
    for (const Case& c : cases) {
        rig.StopApplication();  // it writes its own preferences
        Preferences prefs;
        prefs.languageCode = static_cast<std::int16_t>(LanguageCode(c.letters));
        rig.folder.WriteFile("Preferences.pfc", PreferencesFileBytes(prefs));
        Application& app = rig.Start();
        EXPECT_EQ(app.LanguageIndex(), c.index) << c.letters;
        EXPECT_EQ(app.FontName(0), c.font) << c.letters;
        EXPECT_EQ(app.reversesWords, c.reverses) << c.letters;
    }
    rig.StopApplication();
    rig.WriteStrings(ThreeLanguageStrings("no", "yEs"));
    Preferences prefs;
    prefs.languageCode = static_cast<std::int16_t>(LanguageCode("FR"));
    rig.folder.WriteFile("Preferences.pfc", PreferencesFileBytes(prefs));
    // The string table was rewritten while the rig's environment stayed alive, so its resource
    // index is built again before the next start.
    rig.environment->Resources().BuildIndex();
    EXPECT_TRUE(rig.Start().reversesWords);
}

TEST_F(ApplicationTest, PlayModeFollowsEditorBattleAndTurnFileState) {
    Application& app = rig.Start();
    // The stored mode is 3, so an answer of 3 below means the preference was passed through, while
    // 5 and 6 come from the state.
    app.preferences.playMode = 3;
    EXPECT_EQ(app.PlayMode(), 3);
    {
        Battle battle(1);
        battle.SetWorldMode(0);
        for (int state = 0; state <= 7; ++state) {
            // With a battle in world mode 0, states 1, 2, 5 and 6 let the stored mode through; 0,
            // 3, 4 and 7 answer 6.
            app.turnFileState = state;
            const bool opening = state == 1 || state == 2 || state == 5 || state == 6;
            EXPECT_EQ(app.PlayMode(), opening ? 3 : 6) << state;
        }
        battle.SetWorldMode(2);
        app.turnFileState = 0;
        EXPECT_EQ(app.PlayMode(), 3);
        // The editor takes precedence: mode 5 is answered while the battle still exists and also
        // after it has gone. The pointer is not kept because Editor::EndEditor ends the editor.
        new Editor();
        EXPECT_EQ(app.PlayMode(), 5);
    }
    EXPECT_EQ(app.PlayMode(), 5);
    Editor::EndEditor();
    EXPECT_EQ(app.PlayMode(), 3);
}

TEST_F(ApplicationTest, SkillIsLoweredForPickingOnlyInTargetingModes) {
    Application& app = rig.Start();
    struct Case {
        int skill, mode;
        bool lowered;
        int during;
    };
    // Only row 3 asks for it; rows 0 to 2 do not.
    const Case cases[] = {{3, 2, true, 2}, {3, 4, true, 2}, {3, 1, false, 3}, {3, 0, false, 3},
                          {2, 2, false, 2}, {0, 4, false, 0}};
    for (const Case& c : cases) {
        app.preferences.skillLevel = c.skill;
        app.commandMode = c.mode;
        EXPECT_EQ(app.LowerSkillForPicking(), c.lowered);
        EXPECT_EQ(app.preferences.skillLevel, c.during);
        EXPECT_EQ(&app.SkillSettings(), &kSkillLevels[c.during]);
        // Restoring is called in every case, also when nothing was lowered, and must then leave
        // the skill as it is.
        app.RestoreSkillAfterPicking();
        EXPECT_EQ(app.preferences.skillLevel, c.skill);
    }
}

TEST_F(ApplicationTest, SidePasswordsAreStoredForTheLocalSideOnly) {
    Application& app = rig.Start();
    // The local side picks the record for both setting and checking, so the password set here goes
    // to side 1 and side 0 stays without one.
    app.localSide = 1;
    ASSERT_TRUE(app.SetSidePassword("tiger"));
    EXPECT_TRUE(app.sidePasswords[0].empty());
    EXPECT_NE(app.sidePasswords[1], "tiger");  // never the password itself
    EXPECT_TRUE(app.CheckSidePassword("tiger"));
    // The comparison is sensitive to letter case.
    EXPECT_FALSE(app.CheckSidePassword("Tiger"));
    EXPECT_FALSE(app.CheckSidePassword(""));
    app.localSide = 0;
    EXPECT_FALSE(app.CheckSidePassword("tiger"));
    EXPECT_FALSE(app.CheckSidePassword(""));  // no record: nothing matches
}

TEST_F(ApplicationTest, QualityAnswersClampTheStoredLevel) {
    Application& app = rig.Start();
    // The answers also repair the stored level: 9 is above the range 0 to 6, so asking for the
    // factor writes 6 back into the preferences, and -4 below becomes 0.
    app.preferences.qualityLevel = 9;
    EXPECT_EQ(app.QualityFactor(), -1.0f);
    EXPECT_EQ(app.preferences.qualityLevel, 6);
    app.preferences.qualityLevel = -4;
    app.textureReductionMode = 2;
    // At quality level 0 the reduction follows the mode: mode 2 gives 3, mode 1 gives 2 and mode 0
    // gives none.
    EXPECT_EQ(app.TextureReduction(), 3);
    EXPECT_EQ(app.preferences.qualityLevel, 0);
    app.textureReductionMode = 1;
    EXPECT_EQ(app.TextureReduction(), 2);
    app.textureReductionMode = 0;
    EXPECT_EQ(app.TextureReduction(), 0);
    app.preferences.multisample = true;
    EXPECT_TRUE(app.MultisampleEnabled());
}

}  // namespace

namespace {

// A confirmed end of the battle is carried out at the next poll, not while
// the dialog's answer is handled: the main menu, with the editor after
// ending for it.
TEST_F(ApplicationTest, AConfirmedExitEndsTheBattleAtTheNextPoll) {
    Application& app = rig.Start();
    struct Case {
        BattleExit exit;
        bool editor;
    };
    for (const Case c : {Case{BattleExit::kMainMenu, false}, Case{BattleExit::kLeave, false},
                         Case{BattleExit::kEndAndEdit, true}}) {
        // The battle enters itself in gBattle, and the poll that carries out the exit deletes it,
        // so no pointer is kept here.
        new Battle(1);
        // The request only notes the exit in pendingBattleExit. The dialog that asked may still be
        // running its own code, so the battle must outlive this call.
        GetBattleHost()->RequestBattleExit(c.exit);
        ASSERT_NE(gBattle, nullptr) << "still there while the answer is handled";
        app.Poll(false, 0, 0);
        EXPECT_EQ(gBattle, nullptr);
        EXPECT_EQ(app.pendingBattleExit, BattleExit::kNone);
        EXPECT_EQ(gEditor != nullptr, c.editor);
        // Called in every round, also when no editor was opened. The second poll then shows that
        // the request was used up and does not act twice.
        Editor::EndEditor();
        app.Poll(false, 0, 0);
        EXPECT_EQ(gBattle, nullptr);
    }
}

// The front end builds the firing curves a curve of each family per poll
// while no battle exists; a battle's construction builds the rest.
TEST_F(ApplicationTest, EachPollWithoutABattleBuildsACurveOfEachFamily) {
    Application& app = rig.Start();
    // The counts below start from an idle front end: no intro player, and no gun curve built yet.
    ASSERT_EQ(app.introPlayer, nullptr);
    EXPECT_TRUE(gGunCurves.empty());
    app.Poll(false, 0, 0);
    // An entry of a table holds several curves, so the number of curves is the sum of the entry
    // sizes and not the size of the table: entries of 2 and 1 count as 3.
    const auto count = [](const FiringCurveTable& table) {
        std::size_t n = 0;
        for (const FiringCurveEntry& entry : table) n += entry.size();
        return n;
    };
    EXPECT_EQ(count(gGunCurves), 1u);
    EXPECT_EQ(count(gLauncherCurves), 1u);
    EXPECT_EQ(count(gMortarCurves), 1u);
    app.Poll(false, 0, 0);
    EXPECT_EQ(count(gGunCurves), 2u);
    new Battle(1);
    EXPECT_TRUE(BallisticTablesComplete());
    // The number is taken after the battle has completed the tables, so an equal count after the
    // next poll shows that polling adds no curve twice.
    const std::size_t guns = count(gGunCurves);
    app.Poll(false, 0, 0);
    EXPECT_EQ(count(gGunCurves), guns);
    delete gBattle;
    gBattle = nullptr;
}

}  // namespace
