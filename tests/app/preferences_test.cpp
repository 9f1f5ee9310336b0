// The preferences record: defaults, the 482-byte file, the upgrades of older
// versions, the pick mode by GL vendor, damaged bytes, and what applying it
// sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/DetailDistance.h"
#include "app/DisplayMode.h"
#include "app/GlContext.h"
#include "app/Preferences.h"
#include "app/QualityLevel.h"
#include "app/SkillLevel.h"
#include "app/TerrainDetail.h"
#include "gfx/GlCapabilities.h"
#include "platform/MemoryStream.h"
#include "support/TempBaseFolder.h"

namespace {

// The bytes of a stored record, field by field in file order.
struct StoredRecord {
    std::int32_t version = 2;
    std::int8_t skill = 3, playMode = 0, toggleW = 1, icon = 2, toggleJ = 1, quality = 2, sound = 1,
                detail = 3, flavor = 1, multisample = 0, trees = 1;
    std::int16_t language = 0x4500;
    std::int8_t vsync = 0;
    std::vector<std::uint16_t> quick = std::vector<std::uint16_t>(80, 0);
    std::int8_t pick = 2, priority = 0, toggleP = 0, shakeByte = 0, skipIntro = 0, overlaysHidden = 0;
    std::uint32_t battleOption = 0;
    std::int16_t joinPort = 0;
    std::uint32_t reserved = 290;

    void WriteTo(Stream& out) const {
        out.WriteI32(version);
        for (std::int8_t b : {skill, playMode, toggleW, icon, toggleJ, quality, sound, detail, flavor, multisample,
                              trees})
            out.WriteI8(b);
        out.WriteI16(language);
        out.WriteI8(vsync);
        out.WriteU16(static_cast<std::uint16_t>(quick.size()));
        for (std::uint16_t v : quick) out.WriteU16(v);
        for (std::int8_t b : {pick, priority, toggleP, shakeByte, skipIntro, overlaysHidden}) out.WriteI8(b);
        out.WriteU32(battleOption);
        out.WriteI16(joinPort);
        out.WriteZeros(reserved);
    }
};

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedVendor_ = gGlVendor;
        gGlVendor = 1;
        ResetTerrainDetailFactor();
    }
    void TearDown() override {
        gGlVendor = savedVendor_;
        ResetTerrainDetailFactor();
    }
    Preferences ReadBack(const StoredRecord& record, bool* ok = nullptr) {
        MemoryStream stream;
        record.WriteTo(stream);
        stream.CutAndRewind();
        Preferences prefs;
        const bool read = prefs.Read(stream, false);
        if (ok != nullptr) *ok = read;
        position_ = stream.Position();
        return prefs;
    }
    std::int32_t savedVendor_ = 0;
    std::uint32_t position_ = 0;
};

TEST_F(PreferencesTest, DefaultsOfANewRecord) {
    const Preferences prefs;
    EXPECT_EQ(prefs.skillLevel, 3);
    EXPECT_EQ(prefs.playMode, 0);
    EXPECT_EQ(prefs.iconLevel, 2);
    EXPECT_EQ(prefs.qualityLevel, 2);
    EXPECT_EQ(prefs.detailDistance, 3);
    EXPECT_EQ(prefs.blastShake, 2);
    EXPECT_EQ(prefs.pickMode, 2);
    EXPECT_TRUE(prefs.toggleW && prefs.toggleJ && prefs.showFlavorObjects && prefs.foliage);
    EXPECT_TRUE(prefs.showOptionalOverlays && prefs.soundOn);
    EXPECT_FALSE(prefs.toggleP || prefs.verticalSync || prefs.multisample || prefs.highPriority ||
                 prefs.skipIntro);
    EXPECT_EQ(prefs.languageCode, 0x4500);
    const std::int32_t quick[15] = {2, 2, 2, 0, 1, 0, 6, 0, 1, 0, 0, 2, 2, 2, 2};
    for (int i = 0; i < 80; ++i) EXPECT_EQ(prefs.quickBattle[i], i < 15 ? quick[i] : 0) << i;
    gGlVendor = 2;
    EXPECT_EQ(Preferences().pickMode, 1);
}

TEST_F(PreferencesTest, WritingGivesVersionTwoEightyValuesAnd482Bytes) {
    Preferences prefs;
    prefs.skillLevel = 1;
    prefs.blastShake = 0;
    prefs.showOptionalOverlays = false;
    prefs.multisample = true;
    prefs.soundOn = false;
    prefs.quickBattle[79] = 0x12345;  // only the low 16 bits are stored
    prefs.battleOption = 0xA1B2C3D4u;
    prefs.joinPort = 7023;
    MemoryStream out;
    prefs.Write(out);
    ASSERT_EQ(out.Size(), Preferences::kFileBytes);
    const std::uint8_t* b = out.Data();
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[1] | b[2] | b[3], 0);
    EXPECT_EQ(b[4], 1);                                   // skill
    EXPECT_EQ(b[10], 0);                                  // sound
    EXPECT_EQ(b[Preferences::kMultisampleOffset], 1);     // where the GL start-up looks
    EXPECT_EQ(b[15] | (b[16] << 8), 0x4500);              // language
    EXPECT_EQ(b[18] | (b[19] << 8), 80);                  // count
    EXPECT_EQ(b[20 + 2 * 79] | (b[21 + 2 * 79] << 8), 0x2345);
    const int after = 20 + 160;
    EXPECT_EQ(b[after + 3], 2);                           // 2 - blast shake
    EXPECT_EQ(b[after + 5], 1);                           // overlays hidden
    EXPECT_EQ(b[after + 6] | (b[after + 7] << 8) | (b[after + 8] << 16) | (std::uint32_t{b[after + 9]} << 24),
              0xA1B2C3D4u);
    EXPECT_EQ(b[after + 10] | (b[after + 11] << 8), 7023);
    for (std::uint32_t i = 192; i < 482; ++i) ASSERT_EQ(b[i], 0) << i;

    out.Seek(0, 0);
    Preferences back;
    ASSERT_TRUE(back.Read(out, false));
    EXPECT_EQ(back.skillLevel, 1);
    EXPECT_EQ(back.blastShake, 0);
    EXPECT_FALSE(back.showOptionalOverlays);
    EXPECT_FALSE(back.soundOn);
    EXPECT_EQ(back.battleOption, 0xA1B2C3D4u);
    EXPECT_EQ(back.joinPort, 7023);
    EXPECT_EQ(out.Position(), 482u);
}

TEST_F(PreferencesTest, VersionZeroRaisesSkillAndIconVersionOneOnlyIcon) {
    StoredRecord record;
    record.version = 0;
    record.skill = 2;
    record.icon = 1;
    Preferences prefs = ReadBack(record);
    EXPECT_EQ(prefs.skillLevel, 3);
    EXPECT_EQ(prefs.iconLevel, 2);

    record.version = 1;
    prefs = ReadBack(record);
    EXPECT_EQ(prefs.skillLevel, 2);
    EXPECT_EQ(prefs.iconLevel, 2);

    record.version = 2;
    prefs = ReadBack(record);
    EXPECT_EQ(prefs.skillLevel, 2);
    EXPECT_EQ(prefs.iconLevel, 1);
}

TEST_F(PreferencesTest, PickModeFollowsTheGlVendor) {
    StoredRecord record;
    record.pick = 1;
    EXPECT_EQ(ReadBack(record).pickMode, 2);  // not ATI
    gGlVendor = 2;
    EXPECT_EQ(ReadBack(record).pickMode, 1);
    record.pick = 0;
    EXPECT_EQ(ReadBack(record).pickMode, 1);
    record.pick = 2;
    EXPECT_EQ(ReadBack(record).pickMode, 2);
}

TEST_F(PreferencesTest, AHundredQuickBattleValuesKeepTheFirstEightyAndTheFieldsAfter) {
    StoredRecord record;
    record.quick.clear();
    for (int i = 0; i < 100; ++i) record.quick.push_back(static_cast<std::uint16_t>(1000 + i));
    record.toggleP = 1;
    record.shakeByte = 1;
    record.battleOption = 77;
    record.joinPort = 4321;
    bool ok = false;
    const Preferences prefs = ReadBack(record, &ok);
    ASSERT_TRUE(ok);
    for (int i = 0; i < 80; ++i) EXPECT_EQ(prefs.quickBattle[i], 1000 + i);
    EXPECT_TRUE(prefs.toggleP);
    EXPECT_EQ(prefs.blastShake, 1);
    EXPECT_EQ(prefs.battleOption, 77u);
    EXPECT_EQ(prefs.joinPort, 4321);
    EXPECT_EQ(position_, 482u + 40u);
}

TEST_F(PreferencesTest, FewerQuickBattleValuesClearTheRest) {
    StoredRecord record;
    record.quick = {9, 8, 7};
    const Preferences prefs = ReadBack(record);
    EXPECT_EQ(prefs.quickBattle[0], 9);
    EXPECT_EQ(prefs.quickBattle[2], 7);
    for (int i = 3; i < 80; ++i) EXPECT_EQ(prefs.quickBattle[i], 0) << i;
}

TEST_F(PreferencesTest, OutOfRangeBytesAreClampedToTheirTables) {
    struct Case {
        std::int8_t skill, playMode, icon, quality, detail, shakeByte, pick;
        std::int32_t wantSkill, wantPlayMode, wantIcon, wantQuality, wantDetail, wantShake;
    };
    const Case cases[] = {
        {-128, -1, -5, -1, -100, 5, 9, 0, 0, 0, 0, 0, 0},
        {127, 99, 9, 7, 6, -1, -7, 3, 4, 2, 6, 5, 2},
        {3, 4, 2, 6, 5, 0, 1, 3, 4, 2, 6, 5, 2},
    };
    for (const Case& c : cases) {
        StoredRecord record;
        record.skill = c.skill;
        record.playMode = c.playMode;
        record.icon = c.icon;
        record.quality = c.quality;
        record.detail = c.detail;
        record.shakeByte = c.shakeByte;
        record.pick = c.pick;
        const Preferences prefs = ReadBack(record);
        EXPECT_EQ(prefs.skillLevel, c.wantSkill);
        EXPECT_EQ(prefs.playMode, c.wantPlayMode);
        EXPECT_EQ(prefs.iconLevel, c.wantIcon);
        EXPECT_EQ(prefs.qualityLevel, c.wantQuality);
        EXPECT_EQ(prefs.detailDistance, c.wantDetail);
        EXPECT_EQ(prefs.blastShake, c.wantShake);
        EXPECT_EQ(prefs.pickMode, 2);
    }
    // A version-0 file whose skill byte is already the highest stays in range.
    StoredRecord old;
    old.version = 0;
    old.skill = 3;
    EXPECT_EQ(ReadBack(old).skillLevel, 3);
}

TEST_F(PreferencesTest, FlagsAreAnyNonZeroByte) {
    StoredRecord record;
    record.toggleW = 0;
    record.trees = -3;
    record.vsync = 7;
    record.overlaysHidden = 2;
    const Preferences prefs = ReadBack(record);
    EXPECT_FALSE(prefs.toggleW);
    EXPECT_TRUE(prefs.foliage);
    EXPECT_TRUE(prefs.verticalSync);
    EXPECT_FALSE(prefs.showOptionalOverlays);
}

TEST_F(PreferencesTest, ARecordCutShortChangesNothing) {
    StoredRecord record;
    record.skill = 0;
    MemoryStream full;
    record.WriteTo(full);
    for (std::uint32_t cut : {0u, 3u, 10u, 100u, 191u}) {
        MemoryStream part;
        part.Write(full.Data(), cut);
        part.CutAndRewind();
        Preferences prefs;
        prefs.skillLevel = 2;
        EXPECT_FALSE(prefs.Read(part, false)) << cut;
        EXPECT_EQ(prefs.skillLevel, 2) << cut;
    }
    // Without its reserved tail the record still counts.
    MemoryStream part;
    part.Write(full.Data(), 192);
    part.CutAndRewind();
    Preferences prefs;
    EXPECT_TRUE(prefs.Read(part, false));
    EXPECT_EQ(prefs.skillLevel, 0);
}

TEST_F(PreferencesTest, TheSwapSidesByteFollowsTheJoinPort) {
    Preferences prefs;
    prefs.swapSides = true;
    MemoryStream out;
    prefs.Write(out);
    ASSERT_EQ(out.Size(), Preferences::kFileBytes);
    EXPECT_EQ(out.Data()[192], 1);
    out.Seek(0, 0);
    Preferences back;
    ASSERT_TRUE(back.Read(out, false));
    EXPECT_TRUE(back.swapSides);
    EXPECT_EQ(out.Position(), 482u);

    // Records written before the byte existed hold zero there, and one that
    // ends at the join port has none: both keep the sides. Any other byte
    // value swaps.
    struct Case {
        std::vector<std::uint8_t> tail;
        bool swapped;
    } cases[] = {{std::vector<std::uint8_t>(290, 0), false}, {{}, false}, {{0x80}, true}};
    StoredRecord record;
    record.reserved = 0;
    MemoryStream head;
    record.WriteTo(head);
    for (const Case& c : cases) {
        MemoryStream in;
        in.Write(head.Data(), head.Size());
        if (!c.tail.empty()) in.Write(c.tail.data(), static_cast<std::uint32_t>(c.tail.size()));
        in.CutAndRewind();
        Preferences read;
        read.swapSides = !c.swapped;
        ASSERT_TRUE(read.Read(in, false)) << c.tail.size();
        EXPECT_EQ(read.swapSides, c.swapped) << c.tail.size();
        EXPECT_EQ(in.Position(), in.Size());
    }
}

TEST_F(PreferencesTest, TheJoinAddressFollowsTheSwapByteAndOlderRecordsHaveNone) {
    Preferences prefs;
    const std::uint8_t address[4] = {10, 0, 200, 255};
    for (int i = 0; i < 4; ++i) prefs.joinAddress[i] = address[i];
    prefs.joinPort = 7023;
    MemoryStream out;
    prefs.Write(out);
    ASSERT_EQ(out.Size(), Preferences::kFileBytes);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out.Data()[193 + i], address[i]);
    out.Seek(0, 0);
    Preferences back;
    ASSERT_TRUE(back.Read(out, false));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back.joinAddress[i], address[i]);
    EXPECT_EQ(back.joinPort, 7023);

    // A record that ends before the address reads as none stored.
    out.Seek(0, 0);
    MemoryStream cut;
    cut.CopyFrom(out, 194);
    cut.CutAndRewind();
    Preferences older;
    older.joinAddress[0] = 9;
    ASSERT_TRUE(older.Read(cut, false));
    EXPECT_EQ(older.joinAddress[0], 0);
}

TEST_F(PreferencesTest, ApplySetsTheTerrainDetailFactorOfItsRow) {
    StoredRecord record;
    for (std::int8_t row = 0; row < 6; ++row) {
        record.detail = row;
        MemoryStream stream;
        record.WriteTo(stream);
        stream.CutAndRewind();
        Preferences prefs;
        ASSERT_TRUE(prefs.Read(stream, true));
        EXPECT_EQ(gTerrainDetailFactor, kDetailDistances[row].terrainDetailFactor);
    }
    EXPECT_EQ(gTerrainDetailFactor, 20.0f);
}

TEST_F(PreferencesTest, TheGlStartUpFindsTheWrittenAntialiasFlag) {
    TempBaseFolder folder;
    SetDisplaySizeFolder(folder.ProgramPath());
    for (const bool multisample : {true, false}) {
        Preferences prefs;
        prefs.multisample = multisample;
        prefs.skillLevel = 1;
        prefs.qualityLevel = 6;
        MemoryStream out;
        prefs.Write(out);
        folder.WriteFile("Preferences.pfc", std::string(reinterpret_cast<const char*>(out.Data()), out.Size()));
        EXPECT_EQ(ReadEarlyAntialiasPreference(), multisample);
    }
    SetDisplaySizeFolder(std::string());
}

TEST(LevelTables, RowsKeepTheirIndexAndLimits) {
    for (int i = 0; i < kSkillLevelCount; ++i) EXPECT_EQ(kSkillLevels[i].index, i);
    EXPECT_EQ(kSkillLevels[3].seconds, 30);
    EXPECT_EQ(kSkillLevels[3].flags[1], 1);
    EXPECT_EQ(kSkillLevels[2].flags[1], 0);
    EXPECT_EQ(&SkillLevelRow(9), &kSkillLevels[3]);
    EXPECT_EQ(&SkillLevelRow(-1), &kSkillLevels[0]);
    EXPECT_EQ(kQualityLevels[6].textureSizeLimit, 8192);
    EXPECT_EQ(kQualityLevels[0].textureReduction2, 3);
    EXPECT_EQ(kDetailDistances[5].row, 6);
}

}  // namespace
