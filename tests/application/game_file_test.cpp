// The game-file container: what is written, what reads back, the version
// and CRC rules, the e-mail exchange counter, failing writes, and hostile
// files refused without harm.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/GameFileKinds.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "frontend/Campaign.h"
#include "frontend/PlayerPasswordPopup.h"
#include "frontend/SaveGameScreen.h"
#include "map/BattleMap.h"
#include "map/MapSectionBuilder.h"
#include "platform/Crc32.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "platform/StringTableWriter.h"
#include "support/ApplicationTestRig.h"
#include "support/FullDiskFile.h"
#include "support/ScenarioStateBlocks.h"
#include "turns/MissionParameters.h"
#include "turns/ScenarioHeader.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

// Builds the strings file that SetUp hands to the rig before the application starts. The order of
// the names matters because WriteGameFile picks its folder by position: 0 is "games" itself, 1
// gives "games\scenarios" and 3 gives "games\saved". Moving a name would send the tests' files to
// another folder than the one they read back.
std::string FolderStrings() {
    StringTableWriter writer;
    EXPECT_TRUE(writer.BeginEntry("directories"));
    for (const char* name : {"games", "scenarios", "battles", "saved", "received", "sent", "campaigns", "texts"}) {
        EXPECT_TRUE(writer.AddLine(name));
    }
    return writer.Text();
}

// Copies four bytes out instead of casting the pointer, since the lengths in a game file lie at
// odd offsets such as 21 and 33. The caller must make sure that at + 4 does not pass the end of
// the string; nothing is checked here.
std::uint32_t U32At(const Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

class GameFileTest : public ::testing::Test {
protected:
    // The folder strings have to be on disk before Start. The stored scenario gets a two-byte
    // length plus the 11 letters of "editor data", so it takes 13 bytes, the number later tests
    // expect for the second block.
    void SetUp() override {
        rig.WriteStrings(FolderStrings());
        app = &rig.Start();
        app->scenarioHeader = new ScenarioHeader();
        app->scenarioHeader->title = "Hill 203";
        app->storedScenario = new MemoryStream();
        app->storedScenario->WriteString("editor data");
    }
    // Runs while the rig and its application still live, because members are destroyed after
    // TearDown. Tests may therefore leave a battle or a campaign behind. Clearing the allocator
    // keeps a refusing one from reaching the next test.
    void TearDown() override {
        delete gBattle;
        DeleteCampaign();
        SetMemoryStreamAllocator(nullptr);
    }

    Bytes Read(const std::string& relative) const { return rig.folder.ReadFile(relative); }
    // The live widgets of a class in the tree.
    template <typename T>
    static std::vector<T*> FindWidgets() {
        // The result lists a parent before the widgets inside it. The root itself is not tested
        // for the class, as the search looks at children from the root down.
        std::vector<T*> out;
        Collect(gEnvironment->Root(), out);
        return out;
    }
    template <typename T>
    static void Collect(Widget* widget, std::vector<T*>& out) {
        if (widget == nullptr) return;
        for (Widget* child : widget->Children()) {
            // A closing widget is passed over together with everything below it, so a screen that
            // has been told to close counts as gone even while it still hangs in the tree.
            if (child->Closing()) continue;
            if (auto* found = dynamic_cast<T*>(child)) out.push_back(found);
            Collect(child, out);
        }
    }
    void Write(const std::string& relative, const Bytes& bytes) { rig.folder.WriteFile(relative, bytes); }

    // Loads a file of the base folder as the chosen file.
    bool Load(const std::string& programPath, std::int32_t* kind = nullptr, std::int32_t startPhase = 0) {
        // The loader takes its path from chosenFile, not from an argument. The kind starts at -1,
        // so a caller that asks for it can tell an untouched value from a real kind. The start
        // phase is 0 unless a test gives another.
        app->chosenFile = FilePath(programPath);
        std::int32_t k = -1;
        const bool ok = app->LoadGameFile(startPhase, &k);
        if (kind != nullptr) *kind = k;
        return ok;
    }

    // A container with an uncompressed game state built by hand.
    Bytes HandMadeFile(std::int32_t kind, std::int16_t version, const Bytes& state) {
        // Starts from the real header and then overwrites the version at offset 18 and the
        // compression byte at 20, so a test can claim any version. The blocks follow in file
        // order: scenario header, an empty stored scenario, and the raw state behind its length.
        MemoryStream out;
        app->WriteGameFileHeader(out, kind, false);
        out.Seek(18, 0);
        out.WriteI16(version);
        out.Seek(20, 0);
        out.WriteU8(0);
        // Back to the end of the stream. Without this the first block would be written from offset
        // 21 on, over the rest of the header.
        out.Seek(0, 2);
        MemoryStream header;
        ScenarioHeader().Write(header);
        out.WriteBlock(header);
        out.WriteU32(0);
        out.WriteU32(static_cast<std::uint32_t>(state.size()));
        // The false leaves out the string's own length prefix, because the block length has just
        // been written by hand.
        out.WriteString(state, false);
        return Bytes(reinterpret_cast<const char*>(out.Data()), out.Size());
    }
    // Builds the start of a game state. The 277 zeros, a count of 0 and 48 more zeros form a
    // lead-in of 326 bytes with no variable part. A section kind of 1 announces a battle section;
    // with the default 2 the state loads with nothing between that byte and the closing campaign
    // byte.
    static Bytes PlayerState(int side, int mode, int skill, int sectionKind = 2) {
        MemoryStream s;
        s.WriteZeros(277);
        s.WriteU8(0);
        s.WriteZeros(48);
        s.WriteU8(1);
        // Side, mode and skill share one byte as 2 + 3 + 2 bits. The widths allow values the
        // loader must refuse, such as side 3 or mode 7, which is how the range tests can store
        // them at all.
        s.WriteBits(static_cast<std::uint32_t>(side), 2);
        s.WriteBits(static_cast<std::uint32_t>(mode), 3);
        s.WriteBits(static_cast<std::uint32_t>(skill), 2);
        // Fills up the byte begun by the seven bits, so that the strings after it start on a byte
        // boundary.
        s.FlushBits();
        s.WriteString("a");
        s.WriteString("b");
        s.WriteU8(0);
        s.WriteU8(static_cast<std::uint8_t>(sectionKind));
        s.WriteU8(0);
        return Bytes(reinterpret_cast<const char*>(s.Data()), s.Size());
    }

    // Owns the temporary folder and the application; app below is a borrowed pointer that SetUp
    // fills and no test may delete.
    ApplicationTestRig rig;
    Application* app = nullptr;
};

// The generator worked by hand: the state steps as s x 1103515245 + 12345
// and a draw is bits 16 to 30 of it.
struct HandGenerator {
    // Unsigned on purpose: the multiplication is meant to wrap at 32 bits, which a signed type
    // would not allow. From state 1 the next state is 1103527590, whose bits 16 to 30 are 16838.
    std::uint32_t state;
    int Draw() {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    // Keeps the low eight bits of a whole draw, so each filler byte costs one step of the
    // generator. The draw 16838 gives 198.
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Draw() & 0xFF); }
    // floor(u x range), u from two draws over 2^30 + 128.
    std::uint32_t Count(std::uint32_t range) {
        // The draws are taken in two statements because the order of two calls inside one
        // expression is not fixed, and swapping them would change the result. Together they reach
        // at most 2^30 - 1, which fits an int. As a float that rounds up to 2^30, and the divisor
        // being 128 larger keeps u below 1 and the count below the range.
        const int first = Draw();
        const int second = Draw();
        const float u = static_cast<float>(first * 32768 + second) / 1073741952.0f;
        return static_cast<std::uint32_t>(u * static_cast<float>(range));
    }
};

// Rebuilds the filler with the hand-written generator and compares it byte for byte with what the
// application writes, so both the layout and the number and order of draws are pinned.
TEST(GameFileFiller, LeadInAndTrailerAreTheGeneratorsBytesInTheirLayout) {
    // Seed 1 is the generator at program load: its first draw is 16838.
    {
        ResetRandom();
        MemoryStream out;
        Application::WriteFillerLeadIn(out);
        ASSERT_GT(out.Size(), 0u);
        EXPECT_EQ(out.Data()[0], 16838 & 0xFF);
    }
    for (const std::uint32_t seed : {1u, 7u, 12345u, 0xDEADBEEFu, 4000000000u}) {
        SCOPED_TRACE(seed);
        HandGenerator hand{seed};
        std::vector<std::uint8_t> expected;
        // The lead-in is 277 bytes, a count n from 0 to 93, n further bytes and 48 more. Its
        // length thus runs from 326 to 419 bytes, and a reader can find its end only through the
        // count at offset 277.
        for (int i = 0; i < 277; ++i) expected.push_back(hand.Byte());
        const std::uint32_t n = hand.Count(94);
        ASSERT_LT(n, 94u);
        expected.push_back(static_cast<std::uint8_t>(n));
        for (std::uint32_t i = 0; i < n; ++i) expected.push_back(hand.Byte());
        for (int i = 0; i < 48; ++i) expected.push_back(hand.Byte());
        const std::size_t leadIn = expected.size();
        // The trailer opens with 200 zeros that cost no draw. If the writer drew for them, every
        // byte after them would differ. Then come 50 to 89 random bytes.
        for (int i = 0; i < 200; ++i) expected.push_back(0);
        const std::uint32_t m = hand.Count(40);
        ASSERT_LT(m, 40u);
        for (std::uint32_t i = 0; i < 50 + m; ++i) expected.push_back(hand.Byte());

        SeedRandom(seed);
        MemoryStream out;
        Application::WriteFillerLeadIn(out);
        // The marker stands between lead-in and trailer, so a byte too many or too few in the
        // lead-in shows up as a marker in the wrong place. It is taken out again before the two
        // sequences are compared.
        out.WriteU8(0xA5);  // what follows the lead-in
        Application::WriteFillerTrailer(out);
        // Equal end states show that the writer drew exactly as often as the hand-made version,
        // even where a surplus draw would have left no trace in the bytes.
        EXPECT_EQ(RandomState(), hand.state);
        out.CutAndRewind();
        std::vector<std::uint8_t> written(out.Data(), out.Data() + out.Size());
        ASSERT_EQ(written.size(), expected.size() + 1);
        EXPECT_EQ(written[leadIn], 0xA5);
        written.erase(written.begin() + static_cast<std::ptrdiff_t>(leadIn));
        EXPECT_EQ(written, expected);

        // The reader skips exactly the lead-in.
        out.Seek(0, 0);
        // The marker and trailer still follow in the stream, so the reader has to stop by the
        // stored count and not by running to the end.
        ASSERT_TRUE(Application::SkipFillerLeadIn(out));
        EXPECT_EQ(out.Position(), leadIn);
    }
}

// Pins the fixed part of the container: 16 signature bytes, the marker at 16, the kind at 17, the
// version at 18 and 19, the compression byte at 20 and the modules word from 21 to 24. The eight
// bytes after that are zero here, and the first block length stands at 33.
TEST_F(GameFileTest, TheHeaderAndBlocksAsWritten) {
    app->modulesWord = 0x00010203;
    FilePath path;
    ASSERT_TRUE(app->WriteGameFile("first", kBattleKind, 3, true, &path));
    EXPECT_EQ(path.path, "games\\saved\\first.bts");
    const Bytes b = Read("games/saved/first.bts");
    ASSERT_GT(b.size(), 33u);
    EXPECT_EQ(std::memcmp(b.data(), kGameFileSignature, 16), 0);
    EXPECT_EQ(b[16], 1);
    EXPECT_EQ(b[17], 2);
    // The bytes are made unsigned before they are joined, because a plain char may be signed and a
    // value from 128 up would spread its sign into the high bits.
    EXPECT_EQ(static_cast<std::uint8_t>(b[18]) | (static_cast<std::uint8_t>(b[19]) << 8), 52);
    EXPECT_EQ(b[20], 1);
    EXPECT_EQ(U32At(b, 21), 0x00010203u);
    for (int i = 25; i < 33; ++i) EXPECT_EQ(b[i], 0) << i;
    // Block 1: the scenario header; block 2: the stored scenario as it was;
    // block 3: the compressed game state, the last bytes of the file.
    const std::uint32_t first = U32At(b, 33);
    // The first block's length field ends at 33 + 4 = 37, so the second block's length field lies
    // at 37 plus the length of the first.
    const std::size_t second = 37 + first;
    const std::uint32_t storedLength = U32At(b, second);
    EXPECT_EQ(storedLength, 13u);
    // Skips the block's four-byte length and then the string's own two-byte length to reach the
    // text.
    EXPECT_EQ(b.substr(second + 4 + 2, 11), "editor data");
    const std::size_t third = second + 4 + storedLength;
    // The third block has to end exactly at the end of the file. A battle file has no checksum
    // behind it, unlike a turn file.
    EXPECT_EQ(third + 4 + U32At(b, third), b.size());
}

TEST_F(GameFileTest, ASavedBattleReadsBackWithItsPlayerBlock) {
    {
        // The new battle is not kept in a local beyond this block: its constructor makes it the
        // current one in gBattle, which is where SaveGame finds it.
        auto* battle = new Battle(13);
        battle->SetWorldMode(2);
    }
    app->localSide = 1;
    app->preferences.playMode = 2;
    app->preferences.skillLevel = 1;
    app->sidePasswords[0] = "record zero";
    app->sidePasswords[1] = "record one";
    app->turnFileState = 3;
    ASSERT_TRUE(app->SaveGame("play", kBattleKind, true));
    ASSERT_TRUE(fs::exists(rig.folder.Host("games/saved/play.bts")));

    delete gBattle;
    delete app->scenarioHeader;
    app->scenarioHeader = nullptr;
    // Each field the file should restore is first set to something else, so the values expected
    // after the load can come only from the file.
    app->localSide = 0;
    app->preferences.playMode = 0;
    app->preferences.skillLevel = 3;
    app->sidePasswords[0].clear();
    app->sidePasswords[1].clear();
    std::int32_t kind = -1;
    ASSERT_TRUE(Load("games\\saved\\play.bts", &kind));
    EXPECT_EQ(kind, 2);
    ASSERT_NE(gBattle, nullptr);
    EXPECT_EQ(gBattle->Phase(), 13);
    EXPECT_EQ(gBattle->WorldMode(), 2);
    EXPECT_EQ(app->localSide, 1);
    EXPECT_EQ(app->preferences.playMode, 2);
    EXPECT_EQ(app->preferences.skillLevel, 1);
    EXPECT_EQ(app->sidePasswords[0], "record zero");
    EXPECT_EQ(app->sidePasswords[1], "record one");
    EXPECT_EQ(app->turnFileState, 3);  // taken from turn files only
    ASSERT_NE(app->scenarioHeader, nullptr);
    EXPECT_EQ(app->scenarioHeader->title, "Hill 203");
    ASSERT_NE(app->storedScenario, nullptr);
    EXPECT_EQ(app->storedScenario->Size(), 13u);
    // The reloaded scenario is left positioned at its end, so code that wants to read it must
    // rewind it first.
    EXPECT_EQ(app->storedScenario->Position(), 13u);
}

TEST_F(GameFileTest, ACampaignBattleIsMarkedAndMakesTheCampaignWhenLoaded) {
    {
        auto* battle = new Battle(13);
        battle->SetWorldMode(2);
    }
    CreateCampaign();
    ASSERT_TRUE(app->SaveGame("campaign", kBattleKind, true));
    const Bytes file = Read("games/saved/campaign.bts");
    ASSERT_GT(file.size(), 25u);
    EXPECT_EQ(file[25], 1) << "the header's campaign flag";
    // Both the campaign and the battle go before the load, so that the campaign found afterwards
    // must have been made by the loader.
    DeleteCampaign();
    delete gBattle;

    ASSERT_TRUE(Load("games\\saved\\campaign.bts"));
    ASSERT_NE(gCampaign, nullptr) << "the state's campaign byte";
    // While it exists the game comes from its current battle, of which it
    // has none: nothing to load.
    delete gBattle;
    EXPECT_FALSE(Load("games\\saved\\campaign.bts"));
    EXPECT_EQ(gBattle, nullptr);
    app->ShowMainMenu();
    EXPECT_EQ(gCampaign, nullptr);

    // A plain save carries no flag and makes no campaign.
    new Battle(13);
    ASSERT_TRUE(app->SaveGame("plain", kBattleKind, true));
    EXPECT_EQ(Read("games/saved/plain.bts")[25], 0);
    delete gBattle;
    ASSERT_TRUE(Load("games\\saved\\plain.bts"));
    EXPECT_EQ(gCampaign, nullptr);
}

TEST_F(GameFileTest, TwoWritesDifferInTheirFillerAndReadTheSame) {
    new Battle(11);
    gBattle->SetWorldMode(2);
    app->localSide = 1;
    ASSERT_TRUE(app->SaveGame("one", kBattleKind, true));
    ASSERT_TRUE(app->SaveGame("two", kBattleKind, true));
    const Bytes one = Read("games/saved/one.bts");
    const Bytes two = Read("games/saved/two.bts");
    // The random generator runs on between the two saves, so the filler inside the compressed
    // state differs. The first 33 bytes, the header up to the first block length, must still be
    // the same.
    EXPECT_NE(one, two);
    EXPECT_EQ(one.substr(0, 33), two.substr(0, 33));
    for (const char* name : {"games\\saved\\one.bts", "games\\saved\\two.bts"}) {
        delete gBattle;
        app->localSide = 0;
        ASSERT_TRUE(Load(name)) << name;
        EXPECT_EQ(gBattle->Phase(), 11);
        EXPECT_EQ(app->localSide, 1);
    }
}

TEST_F(GameFileTest, ASaveInAPhaseWithoutWorldCarriesNoPlayerBlock) {
    new Battle(1);  // the idle phase: world mode 0
    gBattle->SetWorldMode(0);
    app->localSide = 1;
    app->sidePasswords[1] = "kept";
    ASSERT_TRUE(app->SaveGame("idle", kSetUpBattleKind, true));
    EXPECT_TRUE(fs::exists(rig.folder.Host("games/battles/idle.btb")));
    delete gBattle;
    // These values differ from the saved ones. As the file holds no player block, the load must
    // leave them alone and not put back side 1 or the password "kept".
    app->localSide = 0;
    app->preferences.skillLevel = 2;
    app->sidePasswords[1] = "other";
    ASSERT_TRUE(Load("games\\battles\\idle.btb"));
    EXPECT_EQ(app->localSide, 0);
    EXPECT_EQ(app->preferences.skillLevel, 2);
    EXPECT_EQ(app->sidePasswords[1], "other");
    // A stored phase of 1 keeps the phase the loader chose.
    EXPECT_EQ(gBattle->Phase(), 0);
}

TEST_F(GameFileTest, RefusedHeaders) {
    ASSERT_TRUE(app->SaveGame("base", kSetUpBattleKind, true));  // a "btb" of kind 1
    const Bytes good = Read("games/battles/base.btb");
    struct Case {
        const char* name;
        std::size_t offset;  // SIZE_MAX: no change
        char value;
        const char* file;
    };
    // Each case spoils one thing in an otherwise good file. The extension cases change no byte, so
    // there the name alone must lead to the refusal. Version 53 is one above the 52 that is
    // written, and offset 37 is the first byte of the scenario header's record.
    const Case cases[] = {
        {"kind 1 under btt", SIZE_MAX, 0, "games/x.btt"},
        {"signature", 3, 0x55, "games/x.btb"},
        {"marker", 16, 2, "games/x.btb"},
        {"kind beyond the table", 17, 0x7F, "games/x.btb"},
        {"negative kind", 17, -1, "games/x.btb"},
        {"version 53", 18, 53, "games/x.btb"},
        {"no extension", SIZE_MAX, 0, "games/x"},
        // The scenario header's record (after its block length at 33).
        {"header environment 8", 37, 8, "games/x.btb"},
        {"header battle type -1", 38, -1, "games/x.btb"},
        {"header title past its block", 41, 0x7F, "games/x.btb"},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        if (c.offset != SIZE_MAX) bad[c.offset] = c.value;
        Write(c.file, bad);
        std::string path = c.file;
        // The program's paths use backslashes while the folder helper takes forward slashes, so
        // the same name is needed in both forms.
        for (char& ch : path) if (ch == '/') ch = '\\';
        // A refused file must not touch the application's state. The side is set before every case
        // and has to be 1 afterwards, and no battle may have appeared.
        app->localSide = 1;
        delete gBattle;
        EXPECT_FALSE(Load(path)) << c.name;
        EXPECT_EQ(app->localSide, 1) << c.name;
        EXPECT_EQ(gBattle, nullptr) << c.name;
        fs::remove(rig.folder.Host(c.file));
    }
    // The version read stays in fileVersion.
    Bytes v53 = good;
    v53[18] = 53;
    Write("games/v.btb", v53);
    EXPECT_FALSE(Load("games\\v.btb"));
    EXPECT_EQ(app->fileVersion, 53);
    EXPECT_FALSE(Load("games\\missing.btb"));
}

TEST_F(GameFileTest, TurnFilesEndWithTheirCrcAndAreMovedToTheirName) {
    app->preferences.skillLevel = 2;  // so that the version-10 form below may raise it
    ASSERT_TRUE(app->SaveTurnFile("turn"));
    EXPECT_FALSE(fs::exists(rig.folder.Host("games/sent/turn-TEMP.ema")));
    const Bytes b = Read("games/sent/turn.ema");
    ASSERT_GT(b.size(), 37u);
    EXPECT_EQ(b[17], 3);
    // The checksum covers every byte before it, the header included, and takes the last four bytes
    // of the file.
    EXPECT_EQ(U32At(b, b.size() - 4), Crc32Bytes(b.data(), b.size() - 4));
    std::int32_t kind = -1;
    ASSERT_TRUE(Load("games\\sent\\turn.ema", &kind));
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(app->preferences.playMode, 3);

    // Version 11 and later: one changed byte anywhere before the CRC refuses
    // the file and raises the damaged-turn notice.
    for (std::size_t at : {std::size_t{40}, b.size() / 2, b.size() - 5}) {
        // The offsets lie near the front, in the middle and on the very last byte the checksum
        // covers, since the final four bytes are the checksum itself. Flipping one bit is sure to
        // change a CRC-32.
        Bytes bad = b;
        bad[at] = static_cast<char>(bad[at] ^ 0x01);
        Write("games/received/bad.ema", bad);
        app->turnFileDamaged = false;
        EXPECT_FALSE(Load("games\\received\\bad.ema")) << at;
        EXPECT_TRUE(app->turnFileDamaged) << at;
    }
    // Version 10 is read without a check (its CRC no longer matches).
    Bytes old = b;
    old[18] = 10;
    Write("games/received/old.ema", old);
    app->turnFileDamaged = false;
    EXPECT_TRUE(Load("games\\received\\old.ema"));
    EXPECT_FALSE(app->turnFileDamaged);
    Bytes eleven = b;
    // Changes nothing but the version byte. The stored checksum still belongs to the bytes with
    // version 52, so from version 11 on the check runs and fails, while the same edit to version
    // 10 was let through.
    eleven[18] = 11;
    Write("games/received/eleven.ema", eleven);
    EXPECT_FALSE(Load("games\\received\\eleven.ema"));
    EXPECT_TRUE(app->turnFileDamaged);
}

TEST_F(GameFileTest, TheExchangeCounterAndTheLocalSideWithoutABattle) {
    struct Step {
        std::int32_t before, after;
    };
    // A save advances the counter along one of two chains, 0 1 2 3 and 4 5 6 7. State 3 stays at
    // 3, and both 7 and the out-of-chain 9 go to 3. Each successful save also hands the turn over
    // by flipping the local side.
    const Step steps[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 5}, {5, 6}, {6, 7}, {7, 3}, {9, 3}};
    for (const Step& step : steps) {
        app->turnFileState = step.before;
        const std::int32_t side = app->localSide;
        ASSERT_TRUE(app->SaveTurnFile("t"));
        EXPECT_EQ(app->turnFileState, step.after) << step.before;
        EXPECT_EQ(app->localSide, 1 - side);
    }
    // Loading takes the stored state; a stored 7 reads as 3 and marks the
    // battle as prepared.
    struct Stored {
        std::int32_t before, stored, loaded;
    };
    for (const Stored& c : {Stored{0, 1, 1}, Stored{1, 2, 2}, Stored{3, 3, 3}, Stored{6, 7, 3}}) {
        app->turnFileState = c.before;
        ASSERT_TRUE(app->SaveTurnFile("s"));
        EXPECT_EQ(app->turnFileState, c.stored);
        // No save above yields 99, so the state checked after the load must have been read from
        // the file.
        app->turnFileState = 99;
        app->preparedBattle = false;
        ASSERT_TRUE(Load("games\\sent\\s.ema"));
        EXPECT_EQ(app->turnFileState, c.loaded) << c.stored;
        EXPECT_EQ(app->preparedBattle, c.stored == 7) << c.stored;
    }
    // Saved games other than turn files leave the state as it is.
    app->turnFileState = 1;
    ASSERT_TRUE(app->SaveGame("g", kBattleKind, true));
    app->turnFileState = 5;
    ASSERT_TRUE(Load("games\\saved\\g.bts"));
    EXPECT_EQ(app->turnFileState, 5);
}

TEST_F(GameFileTest, TheSkillLevelOfVersion24AndOlderIsRaised) {
    struct Case {
        std::int16_t version;
        int storedSkill;
        bool accepted;
        int skill;
    };
    // Up to version 24 the stored skill is one lower than today's: 2 loads as 3 and 0 as 1. A
    // stored 3 would become 4, beyond the range, so that file is refused. From version 25 on the
    // value is taken as it stands.
    const Case cases[] = {{24, 2, true, 3}, {10, 0, true, 1}, {25, 2, true, 2}, {52, 3, true, 3}, {24, 3, false, 0}};
    for (const Case& c : cases) {
        Write("games/h.bts", HandMadeFile(kBattleKind, c.version, PlayerState(1, 2, c.storedSkill)));
        app->preferences.skillLevel = 0;
        app->localSide = 0;
        EXPECT_EQ(Load("games\\h.bts"), c.accepted) << c.version;
        if (c.accepted) {
            EXPECT_EQ(app->preferences.skillLevel, c.skill);
            EXPECT_EQ(app->localSide, 1);
            EXPECT_EQ(app->sidePasswords[0], "a");
        } else {
            // The stored side 1 is valid by itself, yet it must not have been taken over either.
            // The loader may apply the player block only once all of it has been accepted.
            EXPECT_EQ(app->preferences.skillLevel, 0);
            EXPECT_EQ(app->localSide, 0);
        }
    }
}

TEST_F(GameFileTest, PlayerBlocksOutOfRangeAreRefused) {
    struct Case {
        int side, mode, skill;
    };
    for (const Case& c : {Case{2, 0, 0}, Case{3, 0, 0}, Case{0, 5, 0}, Case{0, 7, 0}}) {
        Write("games/p.bts", HandMadeFile(kBattleKind, 52, PlayerState(c.side, c.mode, c.skill)));
        app->localSide = 0;
        app->preferences.playMode = 1;
        EXPECT_FALSE(Load("games\\p.bts")) << c.side << " " << c.mode;
        EXPECT_EQ(app->localSide, 0);
        EXPECT_EQ(app->preferences.playMode, 1);
    }
    // The highest values that are still allowed, side 1, mode 4 and skill 3, so the refusals
    // before it are not caused by a limit set too low.
    Write("games/p.bts", HandMadeFile(kBattleKind, 52, PlayerState(1, 4, 3)));
    EXPECT_TRUE(Load("games\\p.bts"));
    EXPECT_EQ(app->preferences.playMode, 4);
}

TEST_F(GameFileTest, BattleDataOfAGameOfferMustBeAScenario) {
    for (const std::int32_t kind : {kBattleKind, kScenarioKind}) {
        ASSERT_TRUE(app->WriteGameFile("offer", kind, 0, true, nullptr));
        const Bytes b = Read(kind == kBattleKind ? "games/offer.bts" : "games/offer.btt");
        // Received data takes the place of the chosen file. The loader consumes the stream whether
        // it accepts or refuses it, and the pointer is null afterwards, so the caller must not
        // delete it. The stream is not rewound here; the loader sees to that.
        app->receivedBattleData = new MemoryStream();
        app->receivedBattleData->Write(b.data(), static_cast<std::uint32_t>(b.size()));
        EXPECT_EQ(app->LoadGameFile(0, nullptr), kind == kScenarioKind);
        EXPECT_EQ(app->receivedBattleData, nullptr);
    }
}

// A scenario state in its four blocks around a map of 2 x 2 tiles.
Bytes ScenarioStateBlocks(std::int32_t originX, std::int32_t originY, std::pair<std::int32_t, std::int32_t> objectiveCell) {
    // Shares its name with the support function it calls. That call is found through the type of
    // the map argument, so this version with origins and the one with a ready map can be used side
    // by side.
    MapSectionBuilder map(originX, originY, 2, 2);
    const std::vector<std::uint8_t> blocks = ScenarioStateBlocks(map, objectiveCell);
    return Bytes(blocks.begin(), blocks.end());
}

TEST_F(GameFileTest, AnEmailScenarioIsHeldUntilBothPlayersJoined) {
    const Bytes held = ScenarioStateBlocks(3, 4, {10, 20});

    // The save takes its scenario from pendingScenarioState. Deleting the stream after the save
    // makes sure that what turns up later was read from the file. State 0 is saved as 1, which is
    // still in the opening exchange.
    app->pendingScenarioState = new MemoryStream();
    app->pendingScenarioState->Write(held.data(), static_cast<std::uint32_t>(held.size()));
    app->turnFileState = 0;
    ASSERT_TRUE(app->SaveTurnFile("mail"));
    delete app->pendingScenarioState;
    app->pendingScenarioState = nullptr;

    // Still in the opening exchange: the state is held again, unchanged.
    ASSERT_TRUE(Load("games\\sent\\mail.ema"));
    EXPECT_EQ(app->turnFileState, 1);
    ASSERT_NE(app->pendingScenarioState, nullptr);
    EXPECT_EQ(Bytes(reinterpret_cast<const char*>(app->pendingScenarioState->Data()),
                    app->pendingScenarioState->Size()),
              held);
    EXPECT_EQ(gBattle, nullptr);

    // In play (state 3): the battle is built from the scenario state.
    app->turnFileState = 2;
    ASSERT_TRUE(app->SaveTurnFile("mail"));  // saves state 3 and flips the side
    delete app->pendingScenarioState;
    app->pendingScenarioState = nullptr;
    ASSERT_TRUE(Load("games\\sent\\mail.ema"));
    EXPECT_EQ(app->pendingScenarioState, nullptr);
    ASSERT_NE(gBattle, nullptr);
    // The opening phase depends on the side to move, and every save flips that side, so the
    // expected phase is worked out from the current side instead of being fixed.
    EXPECT_EQ(gBattle->Phase(), app->localSide == 1 ? 34 : 28);
    // The objective at cell 10, 20 is moved by the map origin 3, 4 when the battle is built, which
    // gives 7, 16.
    EXPECT_EQ(gMissionParameters.terrainObjectives[0][0].area, (IntPairSet{{7, 16}}));
}

// Starting a new e-mail game: the side the scenario starts with saves its
// first turn file at once, the other sets its password first; a turn file of
// the opening exchange asks for this side's password.
TEST_F(GameFileTest, ANewEmailGameStartsWithTheSaveOrThePasswordByTheScenariosSide) {
    const Bytes held = ScenarioStateBlocks(0, 0, {10, 20});
    // The state expected follows from two choices: a prepared battle starts the count at 4 instead
    // of 0, and a local side other than the scenario's starting side adds 1. Prepared with
    // differing sides therefore gives 5. Equal sides lead to the save at once, differing ones to
    // the password popup.
    const struct {
        std::int32_t localSide, startSide;
        bool prepared;
        std::int32_t state;
        bool saveFirst;
    } cases[] = {
        {0, 0, false, 0, true}, {1, 1, true, 4, true}, {0, 1, false, 1, false}, {1, 0, true, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.localSide << " " << c.startSide << " " << c.prepared);
        app->ShowMainMenu();
        app->scenarioHeader = new ScenarioHeader();
        app->scenarioHeader->emailStartSide = c.startSide;
        app->pendingScenarioState = new MemoryStream();
        app->pendingScenarioState->Write(held.data(), static_cast<std::uint32_t>(held.size()));
        app->preferences.playMode = 3;
        app->localSide = c.localSide;
        ASSERT_TRUE(app->WriteGameFile("new", kScenarioKind, 1, true, nullptr));

        // Returning to the menu clears away the game used to write the file. The prepared flag,
        // chosen file and command are set after it, so that StartBattle finds them as given.
        app->ShowMainMenu();
        app->preparedBattle = c.prepared;
        app->chosenFile = FilePath("games\\scenarios\\new.btt");
        app->battleCommand = 299;
        app->StartBattle();
        EXPECT_EQ(app->stage, 7);
        EXPECT_EQ(app->turnFileState, c.state);
        EXPECT_EQ(app->loadProgressRoot, nullptr);
        EXPECT_EQ(gBattle, nullptr);  // the scenario is held until both players joined
        const auto saves = FindWidgets<SaveGameScreen>();
        const auto popups = FindWidgets<PlayerPasswordPopup>();
        if (c.saveFirst) {
            ASSERT_EQ(saves.size(), 1u);
            EXPECT_TRUE(saves[0]->Compulsory());
            EXPECT_TRUE(popups.empty());
        } else {
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0]->Mode(), PlayerPasswordPopup::kSetting);
            EXPECT_TRUE(saves.empty());
            // The password typed: stored for the local side only, then the
            // compulsory save in place of the popup.
            ASSERT_TRUE(app->SetSidePassword("secret"));
            EXPECT_TRUE(app->CheckSidePassword("secret"));
            EXPECT_TRUE(app->sidePasswords[1 - c.localSide].empty());
            // The typed text must not appear in the stored string, although CheckSidePassword
            // accepts it.
            EXPECT_EQ(app->sidePasswords[c.localSide].find("secret"), std::string::npos);
            EXPECT_TRUE(FindWidgets<PlayerPasswordPopup>().empty());
            const auto after = FindWidgets<SaveGameScreen>();
            ASSERT_EQ(after.size(), 1u);
            EXPECT_TRUE(after[0]->Compulsory());
        }
    }

    // The first player's turn file (state 0 saved as 1) reaches the other
    // player, who sets a password before anything else.
    app->turnFileState = 0;
    // The save flips side 0 to 1, so the file is loaded from the other player's seat, with state
    // 1.
    app->localSide = 0;
    ASSERT_TRUE(app->SaveTurnFile("mail"));
    app->ShowMainMenu();
    app->chosenFile = FilePath("games\\sent\\mail.ema");
    app->battleCommand = 301;
    app->StartBattle();
    EXPECT_EQ(app->stage, 7);
    EXPECT_EQ(app->turnFileState, 1);
    const auto popups = FindWidgets<PlayerPasswordPopup>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->Mode(), PlayerPasswordPopup::kSetting);
}

TEST_F(GameFileTest, ScenarioStatesWithTheirMapOutsideTheGridAreRefusedAndShiftsWrap) {
    // The objects and objectives are shifted by minus the map origin.
    struct Case {
        std::int32_t originX, originY;
        std::pair<std::int32_t, std::int32_t> objectiveCell;
        bool loads;
        std::int32_t shiftedX;
    } cases[] = {
        {-1, 0, {1, 1}, false, 0},                         // the window starts outside the grid
        {0, 499, {1, 1}, false, 0},                        // and ends past it
        {3, 0, {INT32_MIN + 1, 5}, true, INT32_MAX - 1},  // the objective wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.originX);
        delete gBattle;
        // The objective is shifted by minus 3: INT32_MIN + 1 - 3 wraps round to INT32_MAX - 1.
        // Overflow of signed integers is undefined in C++, so the loader's shift must keep giving
        // this wrapped value.
        const Bytes held = ScenarioStateBlocks(c.originX, c.originY, c.objectiveCell);
        delete app->pendingScenarioState;
        app->pendingScenarioState = new MemoryStream();
        app->pendingScenarioState->Write(held.data(), static_cast<std::uint32_t>(held.size()));
        app->turnFileState = 2;  // the next save is in play: the battle is built on load
        ASSERT_TRUE(app->SaveTurnFile("shift"));
        delete app->pendingScenarioState;
        app->pendingScenarioState = nullptr;
        // Objectives left by an earlier round would hide a refused load that had already stored
        // some, so the mission starts empty each time.
        gMissionParameters = MissionParameters();
        EXPECT_EQ(Load("games\\sent\\shift.ema"), c.loads);
        if (c.loads) {
            ASSERT_EQ(gMissionParameters.terrainObjectives[0][0].area.size(), 1u);
            EXPECT_EQ(gMissionParameters.terrainObjectives[0][0].area.begin()->first, c.shiftedX);
        } else {
            EXPECT_EQ(gBattle, nullptr);
            EXPECT_TRUE(gMissionParameters.terrainObjectives[0][0].area.empty());
        }
    }
}

TEST_F(GameFileTest, TheSwapSidesOptionExchangesTheSetUpZonesOfAStartingBattle) {
    MapSectionBuilder map(0, 0, 2, 2);
    // Zones 1, 4 and 5 get one tile each and the fourth tile has none. Zone 5 is expected to join
    // zone 4, so that zone holds two tiles and zone 1 one, and an exchange of the two can be told
    // from no exchange.
    map.Zone(0, 0, 1).Zone(1, 1, 4).Zone(1, 0, 5);
    const std::vector<std::uint8_t> blocks = ScenarioStateBlocks(map, {1, 1});
    for (const bool swap : {false, true}) {
        SCOPED_TRACE(swap);
        delete gBattle;
        // ReadScenarioState puts the map into the current battle, so one has to exist before the
        // call.
        new Battle(0);
        app->preferences.swapSides = swap;
        MemoryStream state;
        state.Write(blocks.data(), static_cast<std::uint32_t>(blocks.size()));
        state.Seek(0, 0);
        ASSERT_TRUE(app->ReadScenarioState(state, false));
        ASSERT_NE(gBattle->map, nullptr);
        const MapZone* one = gBattle->map->FindZone(1);
        const MapZone* four = gBattle->map->FindZone(4);
        ASSERT_NE(one, nullptr);
        ASSERT_NE(four, nullptr);
        EXPECT_EQ(gBattle->map->FindZone(5), nullptr) << "zone 5 merged into 4";
        const std::set<MapCellKey> first{{0, 0}};
        const std::set<MapCellKey> second{{1, 0}, {1, 1}};
        EXPECT_EQ(one->tiles, swap ? second : first);
        EXPECT_EQ(four->tiles, swap ? first : second);
    }
}

TEST_F(GameFileTest, AScenarioMapPastTheCallersSampleCapIsRefusedBeforeItIsBuilt) {
    // 4 x 2 tiles: 2 x 1 blocks of 16 cells, 33 x 17 samples.
    MapSectionBuilder map(0, 0, 4, 2);
    const std::vector<std::uint8_t> blocks = ScenarioStateBlocks(map, {1, 1});
    // A block side of 16 cells has 17 samples, and two blocks in a row share an edge, hence 33 by
    // 17, which is 561. A cap of 0 means no limit, 561 is just enough, and 560 refuses the map and
    // leaves the battle without one.
    for (const auto& [cap, loads] : {std::pair{std::uint64_t{0}, true}, {33u * 17u, true}, {33u * 17u - 1, false}}) {
        SCOPED_TRACE(cap);
        delete gBattle;
        new Battle(0);
        MemoryStream state;
        state.Write(blocks.data(), static_cast<std::uint32_t>(blocks.size()));
        state.Seek(0, 0);
        EXPECT_EQ(app->ReadScenarioState(state, false, cap), loads);
        EXPECT_EQ(gBattle->map != nullptr, loads);
    }
}

TEST_F(GameFileTest, AFullDiskIsReportedAndLeavesNoFile) {
    ASSERT_TRUE(MakeFullDiskFile(rig.folder.Host("games/saved/full.bts")));
    EXPECT_FALSE(app->SaveGame("full", kBattleKind, true));
    // symlink_status looks at the directory entry itself. A plain exists would follow a link and
    // judge its target, so a leftover link could be missed or misread.
    EXPECT_FALSE(fs::exists(fs::symlink_status(rig.folder.Host("games/saved/full.bts"))));

    // The turn file's own write fails: nothing under either name, and the
    // exchange has not advanced.
    ASSERT_TRUE(MakeFullDiskFile(rig.folder.Host("games/sent/t-TEMP.ema")));
    app->turnFileState = 0;
    app->localSide = 0;
    EXPECT_FALSE(app->SaveTurnFile("t"));
    // The turn file is written under its TEMP name and moved afterwards, so a failed write must
    // leave neither name behind. State and side must also stay, or the player could not save the
    // same turn again.
    EXPECT_FALSE(fs::exists(rig.folder.Host("games/sent/t.ema")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(rig.folder.Host("games/sent/t-TEMP.ema"))));
    EXPECT_EQ(app->turnFileState, 0);
    EXPECT_EQ(app->localSide, 0);
}

// An allocator that refuses any request of 1 MiB or more and serves the smaller ones, so a test
// can tell whether a path asks for large buffers.
void* RefuseLargeBuffers(std::size_t bytes) { return bytes >= (1u << 20) ? nullptr : std::malloc(bytes); }

TEST_F(GameFileTest, WorkStreamsThatCannotBeHadFailBeforeAnythingIsCreated) {
    // Saving needs at least one buffer above that limit. It must get its streams before it opens
    // the file, so a shortage of memory leaves no empty or half-written save behind.
    SetMemoryStreamAllocator(RefuseLargeBuffers);
    EXPECT_FALSE(app->SaveGame("nomemory", kBattleKind, true));
    SetMemoryStreamAllocator(nullptr);
    EXPECT_FALSE(fs::exists(rig.folder.Host("games/saved/nomemory.bts")));
}

TEST_F(GameFileTest, ASmallFileIsReadWithoutBuffersFarBeyondItsSize) {
    new Battle(13);
    gBattle->SetWorldMode(2);
    // The save comes before the allocator is set, because saving itself asks for large buffers and
    // would fail under it.
    ASSERT_TRUE(app->SaveGame("small", kBattleKind, true));
    ASSERT_LT(Read("games/saved/small.bts").size(), 64u << 10);
    // Files come from other players: reading one asks for room by what it
    // holds, not for a fixed large buffer.
    SetMemoryStreamAllocator(RefuseLargeBuffers);
    EXPECT_TRUE(Load("games\\saved\\small.bts"));
    SetMemoryStreamAllocator(nullptr);
    EXPECT_NE(gBattle, nullptr);
}

TEST_F(GameFileTest, ATurnFileThatCannotBeMovedToItsNameFails) {
    // A folder with something in it stands under the final name, and a rename cannot replace that.
    // The write under the TEMP name therefore succeeds and the move fails, after which the TEMP
    // file has to be removed and the counter left at 0.
    fs::create_directories(rig.folder.Host("games/sent/blocked.ema/inside"));
    app->turnFileState = 0;
    EXPECT_FALSE(app->SaveTurnFile("blocked"));
    EXPECT_FALSE(fs::exists(rig.folder.Host("games/sent/blocked-TEMP.ema")));
    EXPECT_TRUE(fs::is_directory(rig.folder.Host("games/sent/blocked.ema")));
    EXPECT_EQ(app->turnFileState, 0);
    // An old turn file of the same name is replaced.
    fs::remove_all(rig.folder.Host("games/sent/blocked.ema"));
    Write("games/sent/blocked.ema", "old");
    EXPECT_TRUE(app->SaveTurnFile("blocked"));
    // The earlier file held three bytes, so the size proves that the new turn took its place.
    EXPECT_GT(Read("games/sent/blocked.ema").size(), 40u);
}

TEST_F(GameFileTest, CutAndDamagedFilesAreRefusedWithoutHarm) {
    new Battle(13);
    gBattle->SetWorldMode(2);
    ASSERT_TRUE(app->SaveGame("whole", kBattleKind, true));
    const Bytes good = Read("games/saved/whole.bts");
    // Every cut.
    for (std::size_t n = 0; n < good.size(); n += (n < 64 ? 1 : 7)) {
        // The first 64 lengths are tried one by one, which covers the fixed header and the first
        // block's length field. After that every seventh length is enough. The loop stops short of
        // the full size, so the intact file is not among them.
        Write("games/cut.bts", good.substr(0, n));
        EXPECT_FALSE(Load("games\\cut.bts")) << n;
    }
    // Lengths claiming more than the file holds.
    for (std::size_t at : {std::size_t{33}, std::size_t{37} + U32At(good, 33)}) {
        // The two offsets are the length fields of the first and second block. The value is close
        // to the 32-bit limit, so a bounds check that adds in 32 bits would wrap: 37 + 0xFFFFFFF0
        // comes out as 21 and seems to lie inside the file.
        Bytes bad = good;
        const std::uint32_t huge = 0xFFFFFFF0u;
        std::memcpy(&bad[at], &huge, 4);
        Write("games/long.bts", bad);
        EXPECT_FALSE(Load("games\\long.bts")) << at;
    }
    // Flipped bytes in the compressed block: refused or read, never a crash.
    for (std::size_t at = good.size() - 1; at > good.size() - 200 && at > 60; at -= 3) {
        Bytes bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x5A);
        Write("games/flip.bts", bad);
        // The result is dropped on purpose. A battle file has no checksum, so some flips may still
        // give a readable state, and either answer is fine as long as the call returns.
        Load("games\\flip.bts");
    }
}

TEST_F(GameFileTest, ARefusedBattleSectionLeavesTheBattleBeforeItAsItWas) {
    Battle* before = new Battle(13);
    auto* map = new BattleMap(2, 2, nullptr);
    map->AttachToBattle(false);
    map->BuildTileLocations({});
    map->FinishLocations({}, false);
    MemoryStream section;
    // The section is written by a real battle with a map, so the undamaged round loads. The
    // damaged round differs from it in a single byte.
    before->WriteSection(section);
    // The damaged round must come first, since it compares against the battle made above, which
    // the good round replaces.
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged);
        Bytes state = PlayerState(0, 2, 1, 1);
        state.pop_back();  // the campaign byte follows the section
        Bytes body(reinterpret_cast<const char*>(section.Data()), section.Size());
        if (damaged) body[1024] = 9;  // an end request outside 0 to 4
        state += body;
        state.push_back('\0');
        Write("games/s.bts", HandMadeFile(kBattleKind, 52, state));
        EXPECT_EQ(Load("games\\s.bts"), !damaged);
        if (damaged) {
            // The loader has to read and check the whole section before it lets go of the current
            // battle. If it replaced the battle earlier, a refused file would cost the player the
            // running game, and these globals would point elsewhere.
            EXPECT_EQ(gBattle, before);
            EXPECT_EQ(gBattleMap, map);
            EXPECT_EQ(gBattleQueries, before);
        } else {
            ASSERT_NE(gBattle, nullptr);
            // Only the address is compared. After a good load the old pointer must not be
            // followed, as the battle it named is no longer the current one.
            EXPECT_NE(gBattle, before);  // the loaded battle took its place
            EXPECT_EQ(gBattleMap, gBattle->map);
            EXPECT_EQ(gBattleQueries, gBattle);
        }
    }
}

TEST_F(GameFileTest, HostileUncompressedStatesAreRefused) {
    const Bytes state = PlayerState(0, 0, 0, 1);  // a battle section follows, but none is there
    // The comma makes the file exist before the load starts, and the result of the load is what
    // counts.
    EXPECT_FALSE((Write("games/u.bts", HandMadeFile(kBattleKind, 52, state)), Load("games\\u.bts")));
    // A state length beyond the file.
    Bytes file = HandMadeFile(kBattleKind, 52, PlayerState(0, 0, 0));
    // The state is the last block, so its length field lies four bytes before the state's first
    // byte, counted from the end of the file.
    const std::size_t at = file.size() - PlayerState(0, 0, 0).size() - 4;
    const std::uint32_t huge = 0x7FFFFFFFu;
    std::memcpy(&file[at], &huge, 4);
    Write("games/u.bts", file);
    EXPECT_FALSE(Load("games\\u.bts"));
    // A phase outside the phase table.
    MemoryStream s;
    const Bytes head = PlayerState(0, 0, 0, 1);
    // Leaves out the last byte, the campaign byte, so the phase number comes directly after the
    // section kind, where the battle section begins.
    s.Write(head.data(), static_cast<std::uint32_t>(head.size() - 1));
    s.WriteI32(53);
    s.WriteU8(0);
    Write("games/u.bts",
          HandMadeFile(kBattleKind, 52, Bytes(reinterpret_cast<const char*>(s.Data()), s.Size())));
    EXPECT_FALSE(Load("games\\u.bts"));
    EXPECT_EQ(gBattle, nullptr);
}

}  // namespace
