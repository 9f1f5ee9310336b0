// The briefing record: its defaults from the string table, the layout it
// writes, what reads back, and hostile records refused whole.
#include "turns/Briefing.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/BmpWriter.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/StringTableWriter.h"
#include "support/ApplicationTestRig.h"

namespace {

// The pixels depend only on the seed and the index, so two pictures differ in content as well as
// size: with seed 1, pixel 1 is 1 + 7919 = 0x1EF0, giving 0xFF001EF0. The alpha is full because a
// 24-bit bitmap stores none. The check is an EXPECT because gtest's ASSERT macros need a function
// that returns void.
std::unique_ptr<Image> MakePicture(std::int32_t w, std::int32_t h, std::uint32_t seed) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | ((seed + i * 7919) & 0xFFFFFF);
    MemoryStream bmp;
    EXPECT_TRUE(WriteBmp24(bmp, w, h, pixels.data()));
    return Image::FromBytes(bmp.Data(), bmp.Size(), Image::kNoRectangleTexture);
}

std::vector<std::uint8_t> Bytes(MemoryStream& s) { return std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size()); }

TEST(Briefing, ANewBriefingHasTheDefaultTextsOfTheStringTable) {
    ApplicationTestRig rig;
    StringTableWriter writer;
    ASSERT_TRUE(writer.BeginEntry("mission_briefing_defaults"));
    // Six one-letter lines, one for each text slot. Each letter differs, so a default placed in
    // the wrong slot is noticed.
    for (const char* line : {"s", "m", "e", "u", "c", "n"}) ASSERT_TRUE(writer.AddLine(line));
    rig.WriteStrings(writer.Text());
    rig.StartEnvironment();
    gEnvironment->Strings().Load("strings");
    // Built after the strings are loaded, because the constructor itself takes the defaults from
    // the table. Both sides get the same six texts.
    const Briefing briefing;
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(briefing.texts[side], (std::array<std::string, 6>{"s", "m", "e", "u", "c", "n"})) << side;
        for (const auto& picture : briefing.pictures[side]) EXPECT_EQ(picture, nullptr);
    }
}

TEST(Briefing, WithoutPicturesTheTextsAreFollowedBy24ZeroBytes) {
    Briefing briefing;
    for (int side = 0; side < 2; ++side) {
        // Lengths run from 1 to 6 and the letter is 'a' for side 0 and 'b' for side 1, so swapped
        // slots or sides cannot compare equal.
        for (int i = 0; i < Briefing::kTextCount; ++i) briefing.texts[side][i] = std::string(1 + i, 'a' + side);
    }
    MemoryStream stream;
    briefing.Write(stream);
    std::size_t textBytes = 0;
    for (const auto& side : briefing.texts) {
        // Each text has a two-byte length in front of it. Here a side takes 6 * 2 + 21 = 33 bytes,
        // both sides 66, and the whole record 90.
        for (const std::string& text : side) textBytes += 2 + text.size();
    }
    const std::vector<std::uint8_t> b = Bytes(stream);
    ASSERT_EQ(b.size(), textBytes + 24);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + static_cast<std::ptrdiff_t>(textBytes), b.end()),
              std::vector<std::uint8_t>(24, 0));
    stream.Seek(0, 0);
    Briefing in;
    ASSERT_TRUE(in.Read(stream));
    EXPECT_EQ(in.texts, briefing.texts);
    for (const auto& side : in.pictures) {
        for (const auto& picture : side) EXPECT_EQ(picture, nullptr);
    }
}

TEST(Briefing, PicturesReadBackInTheirSlotsAndAnEmptySlotKeepsWhatItHad) {
    Briefing out;
    // Widths of 3 and 2 pixels give bitmap rows of 9 and 6 bytes, both of which need padding to a
    // multiple of four, so a row padding mistake would show in the pixel comparison.
    out.pictures[0][1] = MakePicture(3, 2, 1);
    out.pictures[1][2] = MakePicture(2, 5, 2);
    MemoryStream stream;
    out.Write(stream);
    stream.Seek(0, 0);
    Briefing in;
    in.pictures[0][0] = MakePicture(1, 1, 3);  // the record's slot is empty: kept
    ASSERT_TRUE(in.Read(stream));
    EXPECT_EQ(stream.Remaining(), 0u);
    ASSERT_NE(in.pictures[0][0], nullptr);
    EXPECT_EQ(in.pictures[0][0]->Width(), 1);
    for (const auto& [side, slot] : {std::pair{0, 1}, std::pair{1, 2}}) {
        const Image& a = *out.pictures[side][slot];
        ASSERT_NE(in.pictures[side][slot], nullptr);
        const Image& b = *in.pictures[side][slot];
        ASSERT_EQ(b.Width(), a.Width());
        ASSERT_EQ(b.Height(), a.Height());
        for (std::int32_t y = 0; y < a.Height(); ++y) {
            for (std::int32_t x = 0; x < a.Width(); ++x) EXPECT_EQ(b.PixelAt(x, y), a.PixelAt(x, y));
        }
    }
    EXPECT_EQ(in.pictures[1][0], nullptr);
}

TEST(Briefing, CutRecordsAndPictureSizesAboveTheBytesLeftChangeNothing) {
    Briefing out;
    out.texts[1][5] = "last text";
    out.pictures[1][1] = MakePicture(2, 2, 4);
    MemoryStream stream;
    out.Write(stream);
    const std::vector<std::uint8_t> clean = Bytes(stream);
    // Tries each length short of the full record, from no bytes up to one byte missing. Cuts late
    // in the picture come after all the texts have been read, so Read must hold its results back
    // until the whole record has proved good.
    for (std::size_t n = 0; n < clean.size(); ++n) {
        MemoryStream cut;
        if (n > 0) cut.Write(clean.data(), static_cast<std::uint32_t>(n));
        cut.Seek(0, 0);
        Briefing in;
        // A marker that a partly applied record would overwrite, as the written record has its own
        // text in this slot.
        in.texts[0][0] = "kept";
        EXPECT_FALSE(in.Read(cut)) << n;
        EXPECT_EQ(in.texts[0][0], "kept") << n;
        EXPECT_EQ(in.pictures[1][1], nullptr) << n;
    }
    // The last picture's size raised past the end.
    std::vector<std::uint8_t> bad = clean;
    // The record ends with the four-byte size of the last slot, which is empty and so 0. The two
    // changes make it FF 00 00 7F, or 0x7F0000FF: far more than the bytes left, yet still positive
    // as a signed number, so a test for negative sizes alone would not catch it.
    bad[bad.size() - 4] = 0xFF;
    bad[bad.size() - 1] = 0x7F;
    MemoryStream hostile;
    hostile.Write(bad.data(), static_cast<std::uint32_t>(bad.size()));
    hostile.Seek(0, 0);
    Briefing in;
    EXPECT_FALSE(in.Read(hostile));
    EXPECT_EQ(in.pictures[1][1], nullptr);
}

}  // namespace
