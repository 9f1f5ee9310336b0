// Timed launch records: the three saved forms, the refusal of cut records
// (the record read into stays as it was), the round named by the ammunition
// table's stored id, and the spotter's id turned back into the unit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/IdRegistry.h"
#include "battle/LaunchRecord.h"
#include "platform/MemoryStream.h"
#include "unit/Team.h"
#include "vehicle/AmmoTypes.h"

namespace {

// Tests how a LaunchRecord is written, read back in each format version and linked to its spotter.
// Sample builds a record whose fields are all nonzero, Written turns a record into bytes, and Fill
// puts chosen bytes into a stream for Read. The shorter forms are prefixes of the full one, so the
// tests make them by cutting the same bytes. Read restores only the spotter's id; ResolveIds must
// run afterwards to find the unit.
LaunchRecord Sample() {
    LaunchRecord r;
    r.kind = 73;  // the 60 mm bomb
    r.dueTime = 123456;
    r.origin = Vector3(1.5f, -2.0f, 300.0f);
    r.velocity = Vector3(10.0f, 20.0f, -30.0f);
    r.parameter = 0.25f;
    r.spotterId = 9;
    r.firstCue = 41;
    r.secondCue = -3;
    return r;
}

std::vector<std::uint8_t> Written(const LaunchRecord& r) {
    MemoryStream stream(64);
    r.Write(stream);
    std::vector<std::uint8_t> bytes(stream.Size());
    // Writing leaves the position at the end, so the stream is rewound before its bytes are copied
    // out.
    stream.Seek(0, 0);
    stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// Exactly the bytes given, so that a read past them shows.
void Fill(MemoryStream& stream, const std::vector<std::uint8_t>& bytes) {
    // An empty vector may give a null data pointer, so Write is skipped and the stream stays
    // empty.
    if (!bytes.empty()) stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Seek(0, 0);
}

TEST(LaunchRecordTest, EachFormatVersionReadsItsOwnLengthAndDefaultsTheRest) {
    const std::vector<std::uint8_t> full = Written(Sample());
    ASSERT_EQ(full.size(), LaunchRecord::kBytes);
    struct Case {
        std::int32_t version;
        std::uint32_t bytes;
        std::int32_t spotterId;
        std::int32_t firstCue;
        std::int32_t secondCue;
    };
    // The first 34 bytes run through parameter. The spotter id adds 4 and each cue 2, which makes
    // 42 in all. Version 23 stops before the second cue and version 22 before the spotter id, and
    // fields that are absent read as 0.
    const Case cases[] = {{52, 42, 9, 41, -3}, {24, 42, 9, 41, -3}, {23, 40, 9, 41, 0}, {22, 34, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(LaunchRecord::BytesInVersion(c.version), c.bytes);
        MemoryStream stream(64);
        Fill(stream, std::vector<std::uint8_t>(full.begin(), full.begin() + c.bytes));
        LaunchRecord read;
        ASSERT_TRUE(read.Read(stream, c.version)) << c.version;
        // Nothing may be left over: a wrong length for a version would shift whatever is read next
        // from the same stream.
        EXPECT_EQ(stream.Remaining(), 0u) << c.version;
        EXPECT_EQ(read.kind, 73);
        EXPECT_EQ(read.dueTime, 123456u);
        EXPECT_EQ(read.origin.z, 300.0f);
        EXPECT_EQ(read.velocity.y, 20.0f);
        EXPECT_EQ(read.parameter, 0.25f);
        EXPECT_EQ(read.spotterId, c.spotterId);
        EXPECT_EQ(read.firstCue, c.firstCue);
        EXPECT_EQ(read.secondCue, c.secondCue);
        if (c.version == 52) {
            EXPECT_EQ(Written(read), full);
        }
    }
}

TEST(LaunchRecordTest, ARecordCutShortIsRefusedAndChangesNothing) {
    const std::vector<std::uint8_t> full = Written(Sample());
    // These values differ from those in the sample, so a field assigned before the record was
    // refused would show.
    LaunchRecord kept;
    kept.kind = 3;
    kept.dueTime = 77;
    for (std::int32_t version : {52, 23, 22}) {
        const std::uint32_t length = LaunchRecord::BytesInVersion(version);
        // Tries each length from empty to one byte short, so a cut inside a field is covered as
        // well as one between fields.
        for (std::uint32_t cut = 0; cut < length; ++cut) {
            MemoryStream stream(64);
            Fill(stream, std::vector<std::uint8_t>(full.begin(), full.begin() + cut));
            LaunchRecord read = kept;
            EXPECT_FALSE(read.Read(stream, version)) << version << " cut at " << cut;
            EXPECT_EQ(read.kind, 3);
            EXPECT_EQ(read.dueTime, 77u);
        }
    }
}

TEST(LaunchRecordTest, TheRoundIsStoredByItsAmmunitionIdAndAnIdNoRowCarriesReadsAsRowOne) {
    const std::vector<std::uint8_t> full = Written(Sample());
    // The id is stored low byte first in the first two bytes.
    EXPECT_EQ(full[0] | (full[1] << 8), AmmoTypeId(73));
    EXPECT_NE(AmmoTypeId(73), 73) << "the id is the table's, not the row";
    for (std::uint16_t id : {std::uint16_t{264}, std::uint16_t{0xFFFF}}) {
        std::vector<std::uint8_t> bytes = full;
        bytes[0] = static_cast<std::uint8_t>(id & 0xFF);
        bytes[1] = static_cast<std::uint8_t>(id >> 8);
        MemoryStream stream(64);
        Fill(stream, bytes);
        LaunchRecord read;
        // An unknown id is not treated as damage: unlike a cut record, the read succeeds and falls
        // back to row 1.
        EXPECT_TRUE(read.Read(stream, 52)) << id;
        EXPECT_EQ(read.kind, 1) << id;
    }
}

TEST(LaunchRecordTest, TheSpotterIdResolvesToItsUnitAndAnUnknownOneToNone) {
    ClearIdRegistries();
    Team team;
    LaunchRecord record;
    record.spotterId = team.Id();
    record.ResolveIds();
    EXPECT_EQ(record.spotter, &team);
    // The team is the only unit registered since the registries were cleared, so this id names
    // nobody. A failed lookup clears both the pointer and the id.
    record.spotterId = team.Id() + 5;
    record.ResolveIds();
    EXPECT_EQ(record.spotter, nullptr);
    EXPECT_EQ(record.spotterId, 0);
    // An id of -1 is written as none.
    record.spotterId = -1;
    const std::vector<std::uint8_t> bytes = Written(record);
    // The spotter id follows the first 34 bytes, and the combined value is zero only if all four
    // of its bytes are.
    EXPECT_EQ(bytes[34] | bytes[35] | bytes[36] | bytes[37], 0);
    ClearIdRegistries();
}

}  // namespace
