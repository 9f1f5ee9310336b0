// The scenario header record: what it writes, what reads back (the picture
// pixel for pixel), the older date layout, and hostile records refused whole.
#include "turns/ScenarioHeader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "platform/MemoryStream.h"

namespace {

// Builds headers in memory, writes them to a MemoryStream and reads them back, or edits the raw
// bytes before reading to see what Read turns away. FillHeader and MakePicture supply the content,
// Bytes copies a stream's contents out for comparison or patching, and ExpectSameFields compares
// everything but the picture, which the tests check themselves. A stream stands at its end after
// writing, so it is rewound before each Read. The last test also routes stream allocations through
// a recorder held in file-level state, and must put the default allocator back afterwards.
constexpr std::int32_t kNations = 5;

// A w x h picture with distinct pixels; with alpha the alphas vary too.
std::unique_ptr<Image> MakePicture(std::int32_t w, std::int32_t h, bool alpha) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Alpha steps by 37 modulo 256: pixel 0 gets 0, pixel 1 gets 37, and pixel 7 wraps from
        // 259 to 3. The varied values are what makes the loaded image count as non-opaque below.
        const std::uint32_t a = alpha ? static_cast<std::uint32_t>((i * 37) % 256) : 255u;
        // The multiplier is odd, so colours cannot repeat within the low 24 bits until 2^24
        // pixels; a swapped row or column therefore shows up as a mismatch.
        pixels[i] = (a << 24) | static_cast<std::uint32_t>((i * 7919) & 0xFFFFFF);
    }
    MemoryStream bmp;
    EXPECT_TRUE(alpha ? WriteBmp32(bmp, w, h, pixels.data()) : WriteBmp24(bmp, w, h, pixels.data()));
    auto image = Image::FromBytes(bmp.Data(), bmp.Size(), Image::kNoRectangleTexture);
    EXPECT_TRUE(image->IsLoaded());
    EXPECT_EQ(image->AlphaMode() != Image::kOpaque, alpha);
    return image;
}

std::vector<std::uint8_t> Bytes(MemoryStream& s) { return std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size()); }

// Every field away from its default, the small fields negative where the
// reader takes them as they are.
void FillHeader(ScenarioHeader& h) {
    // The ranged fields here sit at the highest value the reader accepts: environment 7, battle
    // type 6, time of day 3, size 4 and temperature 6. The refusal cases further down use the next
    // value up, so the two together pin each upper limit.
    h.environment = 7;
    h.battleType = 6;
    h.timeOfDay = 3;
    h.scenarioSize = 4;
    h.title = "Hill 203";
    h.description = "Hold the crossing until relieved.";
    h.note = "note";
    h.month = 11;
    h.year = 2011;
    h.region = -2;
    h.day = -5;
    h.startTime = 23 * 60 + 59;
    h.summary1 = -300;
    h.summary2 = -1;
    h.temperature = 6;
    // Lowest value a signed byte can hold; the -32768 and 32767 below are likewise the ends of a
    // signed 16-bit field.
    h.summary3 = -128;
    h.emailStartSide = 1;
    h.summary4 = -32768;
    h.summary5 = 32767;
    // 4 is the last valid index in a table of kNations entries, and 0 the first.
    h.nation = {4, 0};
}

// The picture is left out, which lets the damaged-picture check reuse this when the images are
// meant to differ.
void ExpectSameFields(const ScenarioHeader& a, const ScenarioHeader& b) {
    EXPECT_EQ(a.environment, b.environment);
    EXPECT_EQ(a.battleType, b.battleType);
    EXPECT_EQ(a.timeOfDay, b.timeOfDay);
    EXPECT_EQ(a.scenarioSize, b.scenarioSize);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.description, b.description);
    EXPECT_EQ(a.note, b.note);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.region, b.region);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.startTime, b.startTime);
    EXPECT_EQ(a.summary1, b.summary1);
    EXPECT_EQ(a.summary2, b.summary2);
    EXPECT_EQ(a.temperature, b.temperature);
    EXPECT_EQ(a.summary3, b.summary3);
    EXPECT_EQ(a.emailStartSide, b.emailStartSide);
    EXPECT_EQ(a.summary4, b.summary4);
    EXPECT_EQ(a.summary5, b.summary5);
    EXPECT_EQ(a.nation, b.nation);
}

TEST(ScenarioHeader, ANewHeaderHoldsTheDefaults) {
    const ScenarioHeader h;
    EXPECT_EQ(h.battleType, 5);
    EXPECT_EQ(h.environment, 3);
    EXPECT_EQ(h.timeOfDay, 1);
    EXPECT_EQ(h.scenarioSize, 2);
    EXPECT_TRUE(h.title.empty());
    EXPECT_EQ(h.picture, nullptr);
}

TEST(ScenarioHeader, RoundTripsWithItsPicturePixelForPixel) {
    // BMP rows are padded to a multiple of four bytes. Five 24-bit pixels take 15 bytes and are
    // padded to 16, four take exactly 12, and 32-bit rows never need padding.
    const struct {
        const char* name;
        std::int32_t w, h;
        bool alpha;
        int bitsPerPixel;
    } cases[] = {
        {"opaque, rows padded", 5, 3, false, 24},
        {"opaque, rows whole", 4, 2, false, 24},
        {"with alpha", 3, 4, true, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioHeader out;
        FillHeader(out);
        out.picture = MakePicture(c.w, c.h, c.alpha);
        MemoryStream stream;
        out.Write(stream);

        // The picture's size field sits after the four bytes and two strings.
        const std::size_t at = 4 + 2 + out.title.size() + 2 + out.description.size();
        std::uint32_t size = 0;
        std::memcpy(&size, stream.Data() + at, 4);
        // 54 is the two BMP headers together, 14 + 40 bytes. For the 5 x 3 picture the field holds
        // 54 + 3 * 16 = 102.
        EXPECT_EQ(size, 54 + static_cast<std::uint32_t>(c.h) * BmpRowBytes(c.bitsPerPixel, c.w));
        EXPECT_EQ(stream.Data()[at + 4 + 28], c.bitsPerPixel);  // the BMP's bit count

        stream.Seek(0, 0);
        ScenarioHeader in;
        ASSERT_TRUE(in.Read(stream, 52, kNations));
        // Nothing may be left over: a reader that misjudged the picture's length or skipped a
        // field would stop short of the end.
        EXPECT_EQ(stream.Remaining(), 0u);
        ExpectSameFields(out, in);
        // Fatal checks here, because the pixel loop dereferences the picture and relies on its
        // dimensions.
        ASSERT_NE(in.picture, nullptr);
        ASSERT_EQ(in.picture->Width(), c.w);
        ASSERT_EQ(in.picture->Height(), c.h);
        EXPECT_EQ(in.picture->AlphaMode() != Image::kOpaque, c.alpha);
        for (std::int32_t y = 0; y < c.h; ++y) {
            for (std::int32_t x = 0; x < c.w; ++x) {
                EXPECT_EQ(in.picture->PixelAt(x, y), out.picture->PixelAt(x, y)) << x << "," << y;
            }
        }
        // Read back and written again, the same bytes.
        MemoryStream again;
        in.Write(again);
        EXPECT_EQ(Bytes(again), Bytes(stream));
    }
}

TEST(ScenarioHeader, NoPictureIsFourZeroBytesAndSmallFieldsSignExtend) {
    ScenarioHeader out;
    out.title = "T";
    out.summary2 = -3;
    out.summary1 = -2;
    out.day = -1;
    MemoryStream stream;
    out.Write(stream);
    const std::vector<std::uint8_t> b = Bytes(stream);
    // 3, 5, 1, 2; "T"; ""; then the picture size.
    const std::vector<std::uint8_t> head = {3, 5, 1, 2, 1, 0, 'T', 0, 0, 0, 0, 0, 0};
    ASSERT_GE(b.size(), head.size());
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + head.size()), head);
    stream.Seek(0, 0);
    ScenarioHeader in;
    ASSERT_TRUE(in.Read(stream, 52, kNations));
    EXPECT_EQ(in.picture, nullptr);
    EXPECT_EQ(in.summary2, -3);
    EXPECT_EQ(in.summary1, -2);
    EXPECT_EQ(in.day, -1);
}

// The older layout: a month offset instead of the date group.
TEST(ScenarioHeader, BeforeVersion46TheMonthIsAnOffsetIn2008) {
    MemoryStream stream;
    stream.WriteI8(3);
    stream.WriteI8(5);
    stream.WriteI8(1);
    stream.WriteI8(2);
    stream.WriteString("old");
    stream.WriteString("");
    stream.WriteU32(0);
    stream.WriteString("");
    // Three bytes take the place of the five that newer records use for month, year, region and
    // day. Offset 2 is expected to come back as month 6.
    stream.WriteI16(2);  // month offset
    stream.WriteI8(14);  // day
    for (int i = 0; i < 2; ++i) stream.WriteI16(0);
    for (int i = 0; i < 4; ++i) stream.WriteI8(0);
    for (int i = 0; i < 2; ++i) stream.WriteI16(0);
    stream.WriteI8(1);
    stream.WriteI8(2);
    stream.Seek(0, 0);
    ScenarioHeader in;
    // Preset to a non-zero value so that the 0 expected below proves Read overwrote the region,
    // which this layout does not store.
    in.region = 9;
    ASSERT_TRUE(in.Read(stream, 45, kNations));
    EXPECT_EQ(stream.Remaining(), 0u);
    EXPECT_EQ(in.month, 6);
    EXPECT_EQ(in.year, 2008);
    EXPECT_EQ(in.region, 0);
    EXPECT_EQ(in.day, 14);
    EXPECT_EQ(in.nation, (std::array<std::int32_t, 2>{1, 2}));
}

std::size_t gLargestAllocation = 0;
void* RecordingAllocator(std::size_t bytes) {
    if (bytes > gLargestAllocation) gLargestAllocation = bytes;
    return std::malloc(bytes);
}

TEST(ScenarioHeader, HostileRecordsAreRefusedWholeWithoutALargeAllocation) {
    ScenarioHeader good;
    FillHeader(good);
    good.picture = MakePicture(2, 2, false);
    MemoryStream written;
    good.Write(written);
    const std::vector<std::uint8_t> clean = Bytes(written);
    const std::size_t title = 4;
    // With the 8-character title and 33-character description this is 4 + 2 + 8 + 2 + 33 = 49.
    // These offsets follow the write order, so a change to the record layout must be carried
    // through here too.
    const std::size_t picture = 4 + 2 + good.title.size() + 2 + good.description.size();
    const std::size_t pictureEnd = picture + 4 + 54 + 2 * BmpRowBytes(24, 2);
    const std::size_t note = pictureEnd;
    const std::size_t tail = note + 2 + good.note.size();  // month, year, region, day, ...
    // Skips month (1), year (2), region (1), day (1), start time (2), summary1 (2) and summary2
    // (1), ten bytes in all.
    const std::size_t temperature = tail + 1 + 2 + 1 + 1 + 2 + 2 + 1;
    const std::size_t nations = clean.size() - 2;

    // Each case overwrites bytes in place at one offset, leaving the record's length and the rest
    // of its content valid, so a refusal can only come from that field.
    struct Case {
        const char* name;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"environment 8", 0, {8}},
        {"environment -1", 0, {0xFF}},
        {"battle type 7", 1, {7}},
        {"time of day 4", 2, {4}},
        {"scenario size 5", 3, {5}},
        {"temperature 7", temperature, {7}},
        {"temperature -1", temperature, {0xFF}},
        {"nation of side 0 past the table", nations, {5}},
        {"nation of side 1 negative", nations + 1, {0xFF}},
        {"title longer than the record", title, {0xFF, 0xFF}},
        {"picture size above the bytes left", picture, {0x00, 0x00, 0x01, 0x00}},
        {"picture size 4 GB", picture, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    SetMemoryStreamAllocator(RecordingAllocator);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bad = clean;
        ASSERT_LE(c.at + c.bytes.size(), bad.size());
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(c.at));
        MemoryStream stream;
        stream.Write(bad.data(), static_cast<std::uint32_t>(bad.size()));
        stream.Seek(0, 0);
        ScenarioHeader kept;
        kept.title = "kept";
        // Cleared after the stream is filled, so only requests made during Read are counted.
        gLargestAllocation = 0;
        EXPECT_FALSE(kept.Read(stream, 52, kNations));
        EXPECT_EQ(kept.title, "kept");
        EXPECT_EQ(kept.picture, nullptr);
        // The record carries battle type 6, so the default 5 shows that no field was copied before
        // the refusal.
        EXPECT_EQ(kept.battleType, 5);
        // The bound is strict: reserving the 65536 bytes claimed by the smaller picture case would
        // already fail.
        EXPECT_LT(gLargestAllocation, std::size_t{1} << 16);
    }
    // Every cut of the record is refused.
    for (std::size_t n = 0; n < clean.size(); ++n) {
        MemoryStream stream;
        if (n > 0) stream.Write(clean.data(), static_cast<std::uint32_t>(n));
        stream.Seek(0, 0);
        ScenarioHeader kept;
        EXPECT_FALSE(kept.Read(stream, 52, kNations)) << n;
        // From a cut of 14 bytes on, the title is complete in the stream, yet it must not reach
        // the header when a later part is missing.
        EXPECT_TRUE(kept.title.empty()) << n;
    }
    SetMemoryStreamAllocator(nullptr);
    // A damaged picture inside its block is the placeholder, and the fields
    // after it still read right.
    std::vector<std::uint8_t> damaged = clean;
    // The size field before this byte stays intact, so the reader still knows where the note
    // begins.
    damaged[picture + 4] = 'X';  // not a BMP signature
    MemoryStream stream;
    stream.Write(damaged.data(), static_cast<std::uint32_t>(damaged.size()));
    stream.Seek(0, 0);
    ScenarioHeader in;
    ASSERT_TRUE(in.Read(stream, 52, kNations));
    ASSERT_NE(in.picture, nullptr);
    EXPECT_FALSE(in.picture->IsLoaded());
    ExpectSameFields(good, in);
}

}  // namespace
