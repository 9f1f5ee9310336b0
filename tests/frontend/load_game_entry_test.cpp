// The load screen's reader of a listed file's front: which files are listed
// for which listing, what a listed entry holds, and the hostile fronts that
// are left out without reading past what the header block states.
#include <gtest/gtest.h>

#include <string>

#include "app/GameFileKinds.h"
#include "frontend/LoadGameEntry.h"
#include "platform/MemoryStream.h"
#include "support/GameFileFront.h"
#include "turns/ScenarioHeader.h"

namespace {

using Result = LoadGameEntryResult;

// Fills the header fields that the listing test reads back and leaves version, modules and
// campaign flag to the helper's defaults.
std::string Header(const std::string& title, std::int32_t battleType = 4) {
    ScenarioHeader header;
    header.title = title;
    header.description = "Take the ridge.";
    header.battleType = battleType;
    header.startTime = 425;
    header.nation = {1, 2};
    return GameFileFront(kScenarioKind, header);
}

// Varies what surrounds the header: kind, version, required modules and campaign flag. The
// defaults describe a front that is listed, so a case changes only what it is about.
std::string Front(std::int32_t kind, std::int32_t version = 52, std::uint32_t modules = 0, bool campaign = false,
                  std::int32_t battleType = 4) {
    ScenarioHeader header;
    header.title = "Ridge";
    header.battleType = battleType;
    header.nation = {1, 2};
    return GameFileFront(kind, header, version, modules, campaign);
}

// Puts the bytes into a stream and rewinds it, as the reader starts at the current position. The
// entry belongs to the caller, so a test can also check what a refused file left in it.
Result Read(const std::string& bytes, std::int32_t kindA, std::int32_t kindB, bool campaignOnly,
            LoadGameEntry& entry) {
    MemoryStream file(static_cast<std::uint32_t>(bytes.size()));
    file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    file.Seek(0, 0);
    return ReadLoadGameEntry(file, kindA, kindB, campaignOnly, entry);
}

TEST(LoadGameEntry, AListedScenarioKeepsItsHeaderModulesAndModuleCheck) {
    LoadGameEntry entry;
    ASSERT_EQ(Read(Header("Ridge"), kScenarioKind, kSetUpBattleKind, false, entry), Result::kListed);
    // Stops the test before the null header would be used below.
    ASSERT_NE(entry.header, nullptr);
    EXPECT_EQ(entry.header->title, "Ridge");
    EXPECT_EQ(entry.header->startTime, 425);
    EXPECT_EQ(entry.header->battleType, 4);
    EXPECT_EQ(entry.moduleCheck, 0);

    LoadGameEntry needsModules;
    // 0x6 sets bits 1 and 2. Bit 1 is a module in the table and bit 2 is not, so the check gives
    // -1, yet the file is still listed.
    ASSERT_EQ(Read(Front(kScenarioKind, 52, 0x6), kScenarioKind, -1, false, needsModules), Result::kListed);
    EXPECT_EQ(needsModules.modules, 0x6u);
    EXPECT_EQ(needsModules.moduleCheck, -1) << "bit 2 names a module this program lacks";
}

TEST(LoadGameEntry, OnlyTheListedKindsAndReadableVersionsAreTaken) {
    // A kindB of -1 means no second kind. A file that stores -1 as its kind must not match that
    // value, hence its own row. The stored version -1 similarly catches a test that merely
    // compares against an upper limit.
    const struct {
        const char* what;
        std::string bytes;
        std::int32_t kindA, kindB;
        bool campaignOnly;
        Result result;
    } cases[] = {
        {"a battle set-up among new battles", Front(kSetUpBattleKind), 0, 1, false, Result::kListed},
        {"a turn file among saved games", Front(kTurnFileKind), 2, 3, false, Result::kListed},
        {"a scenario among saved games", Front(kScenarioKind), 2, 3, false, Result::kOtherKind},
        {"kind B is none", Front(kSetUpBattleKind), 0, -1, false, Result::kOtherKind},
        {"a kind outside the table", Front(100), 0, 1, false, Result::kOtherKind},
        {"a negative kind when B is none", Front(-1), 0, -1, false, Result::kOtherKind},
        {"version 53", Front(kScenarioKind, 53), 0, 1, false, Result::kUnreadableVersion},
        {"version stored as -1", Front(kScenarioKind, -1), 0, 1, false, Result::kUnreadableVersion},
        {"version 45 with its month offset", Front(kScenarioKind, 45), 0, 1, false, Result::kListed},
        {"a campaign battle", Front(kBattleKind, 52, 0, true), 2, -1, true, Result::kListed},
        {"no campaign flag among campaign battles", Front(kBattleKind), 2, -1, true, Result::kNotCampaign},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadGameEntry entry;
        EXPECT_EQ(Read(c.bytes, c.kindA, c.kindB, c.campaignOnly, entry), c.result);
        // The header pointer is set exactly when the file is listed, so callers can rely on either
        // sign.
        EXPECT_EQ(entry.header != nullptr, c.result == Result::kListed);
    }
}

TEST(LoadGameEntry, DamagedFrontsAreLeftOutAndTheEntryStaysAsItWas) {
    const std::string good = Header("Ridge");
    std::string signature = good;
    // Flipping a single bit guarantees a different byte, whatever the signature holds there.
    signature[3] = static_cast<char>(signature[3] ^ 0x40);
    std::string marker = good;
    marker[16] = 2;
    // The fixed part takes 33 bytes and the block length four more, so the block starts at byte
    // 37. Cutting at 35 leaves half the length. WithBlockLength changes the stated length by the
    // given amount and leaves the content alone: -10 ends the block inside its record, 1 reaches
    // past the file.
    const struct {
        const char* what;
        std::string bytes;
        Result result;
    } cases[] = {
        {"an empty file", "", Result::kNotGameFile},
        {"a wrong signature", signature, Result::kNotGameFile},
        {"marker 2", marker, Result::kNotGameFile},
        {"cut inside the 33 bytes", good.substr(0, 25), Result::kNotGameFile},
        {"cut before the block length", good.substr(0, 35), Result::kBadHeaderBlock},
        // A reader that went on past the block would find the whole record.
        {"a block that ends inside its record", WithBlockLength(good, -10), Result::kBadHeader},
        {"a block length past the file", WithBlockLength(good, 1), Result::kBadHeaderBlock},
        {"a block length near 4 GB", WithBlockLength(good, 0xfffff000ll), Result::kBadHeaderBlock},
        {"a battle type outside its table", Front(kScenarioKind, 52, 0, false, 9), Result::kBadHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadGameEntry entry;
        // Values no default entry would hold, so any write to the entry before the refusal shows
        // up.
        entry.modules = 77;
        entry.moduleCheck = 5;
        EXPECT_EQ(Read(c.bytes, kScenarioKind, kSetUpBattleKind, false, entry), c.result);
        EXPECT_EQ(entry.header, nullptr);
        EXPECT_EQ(entry.modules, 77u);
        EXPECT_EQ(entry.moduleCheck, 5);
    }
}

TEST(LoadGameEntry, AHeaderBlockAbove16MegabytesIsRefusedEvenWhenTheFileHoldsIt) {
    const std::string good = Header("Ridge");
    const std::uint32_t blockLength = kMostHeaderBlockBytes + 1;
    // The helper takes a difference, so the present block size, everything after byte 37, is
    // subtracted from the wanted length.
    std::string bytes = WithBlockLength(good, static_cast<std::int64_t>(blockLength) -
                                                  static_cast<std::int64_t>(good.size() - 37));
    // Pads the file until it really holds the stated block. The check against the file's end would
    // pass, which leaves the size cap as the reason for refusal.
    bytes.resize(37 + static_cast<std::size_t>(blockLength), '\0');
    LoadGameEntry entry;
    EXPECT_EQ(Read(bytes, kScenarioKind, -1, false, entry), Result::kBadHeaderBlock);
    // At the cap itself the block is read (the record, then zeros).
    bytes.resize(bytes.size() - 1);
    // File and stated length both shrink by one, so they still agree and the block sits exactly at
    // the cap. The zeros after the record do no harm to the listing.
    bytes = WithBlockLength(bytes, -1);
    EXPECT_EQ(Read(bytes, kScenarioKind, -1, false, entry), Result::kListed);
    EXPECT_EQ(entry.header->title, "Ridge");
}

}  // namespace
