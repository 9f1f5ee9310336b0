// The WAV reader: the RIFF chunk walk over damaged and unusual files, and
// reading the samples of loose files and of archive members.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ArchiveWriter.h"
#include "platform/MemoryStream.h"
#include "platform/WavReader.h"
#include "platform/WavWriter.h"
#include "support/SoundTestRig.h"

namespace {

std::string U32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string Chunk(const std::string& id, const std::string& body, std::uint32_t sizeField) {
    std::string s = id + U32(sizeField) + body;
    if (body.size() % 2 == 1) s.push_back('\0');
    return s;
}
std::string Chunk(const std::string& id, const std::string& body) {
    return Chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

std::string Riff(const std::string& chunks, std::uint32_t extra = 0) {
    return "RIFF" + U32(static_cast<std::uint32_t>(4 + chunks.size()) + extra) + "WAVE" + chunks;
}

const std::string kFormat = Chunk("fmt ", std::string(16, '\1'));

struct LocateCase {
    const char* what;
    std::string bytes;
    bool found;
    std::uint32_t offset;
    std::uint32_t size;
};

bool Locate(const std::string& bytes, std::uint32_t& offset, std::uint32_t& size) {
    const WavByteSource source = [&](std::uint32_t position, void* out, std::uint32_t n) {
        if (position > bytes.size() || n > bytes.size() - position) return false;
        std::memcpy(out, bytes.data() + position, n);
        return true;
    };
    return LocateWavData(source, static_cast<std::uint32_t>(bytes.size()), offset, size);
}

TEST(WavChunkWalk, FindsTheDataChunkAndRefusesDamagedFiles) {
    const std::string samples = "abcdefgh";
    const std::vector<LocateCase> cases = {
        {"format then data", Riff(kFormat + Chunk("data", samples)), true, 12 + 24 + 8, 8},
        {"data first, more chunks after it", Riff(Chunk("data", samples) + Chunk("LIST", "xyz")), true, 20, 8},
        {"odd-sized chunk before data is padded", Riff(kFormat + Chunk("junk", "abc") + Chunk("data", samples)),
         true, 12 + 24 + 12 + 8, 8},
        {"empty data chunk", Riff(kFormat + Chunk("data", "")), true, 44, 0},
        {"data size beyond the end", Riff(kFormat + Chunk("data", samples, 9)), false, 0, 0},
        {"huge data size", Riff(kFormat + Chunk("data", samples, 0xFFFFFFF0u)), false, 0, 0},
        {"chunk before data runs past the end", Riff(Chunk("fmt ", std::string(16, '\1'), 0x7FFFFFFF) +
                                                     Chunk("data", samples)),
         false, 0, 0},
        {"no data chunk", Riff(kFormat), false, 0, 0},
        {"not RIFF", "RIFX" + Riff(kFormat + Chunk("data", samples)).substr(4), false, 0, 0},
        {"not WAVE", "RIFF" + U32(40) + "AVI " + kFormat + Chunk("data", samples), false, 0, 0},
        {"shorter than a header", "RIFF" + U32(4), false, 0, 0},
        {"data chunk header cut off", Riff(kFormat) + "da", false, 0, 0},
        {"data beyond the RIFF size", Riff(kFormat) + Chunk("data", samples), false, 0, 0},
        {"RIFF size larger than the file", Riff(kFormat + Chunk("data", samples), 1000), true, 44, 8},
    };
    for (const LocateCase& c : cases) {
        std::uint32_t offset = 7, size = 7;
        const bool found = Locate(c.bytes, offset, size);
        EXPECT_EQ(found, c.found) << c.what;
        if (found && c.found) {
            EXPECT_EQ(offset, c.offset) << c.what;
            EXPECT_EQ(size, c.size) << c.what;
        }
    }
}

std::vector<std::int16_t> Ramp(std::size_t n) {
    std::vector<std::int16_t> samples(n);
    for (std::size_t i = 0; i < n; ++i) samples[i] = static_cast<std::int16_t>(i * 3 - 100);
    return samples;
}

std::string SampleBytes(const std::vector<std::int16_t>& samples) {
    std::string s(samples.size() * 2, '\0');
    for (std::size_t i = 0; i < samples.size(); ++i) {
        s[2 * i] = static_cast<char>(samples[i] & 0xFF);
        s[2 * i + 1] = static_cast<char>((samples[i] >> 8) & 0xFF);
    }
    return s;
}

TEST(WavReader, ReadsTheSamplesOfALooseFileFromAnyPoint) {
    SoundTestRig rig;
    const std::vector<std::int16_t> samples = Ramp(500);
    rig.AddFile("tone", WavFileBytes(1, samples));
    const std::string expected = SampleBytes(samples);

    WavReader reader;
    ASSERT_TRUE(reader.Open(rig.manager().Resources(), "tone"));
    EXPECT_EQ(reader.DataSize(), 1000u);
    EXPECT_EQ(reader.DataOffset(), 44u);
    std::string got(600, '\0');
    EXPECT_EQ(reader.Read(got.data(), 600), 600u);
    EXPECT_EQ(reader.Remaining(), 400u);
    EXPECT_EQ(got, expected.substr(0, 600));
    got.assign(1000, '\0');
    EXPECT_EQ(reader.Read(got.data(), 1000), 400u) << "reads stop at the end of the data";
    EXPECT_EQ(got.substr(0, 400), expected.substr(600));
    reader.Seek(998);
    EXPECT_EQ(reader.Read(got.data(), 10), 2u);
    EXPECT_EQ(got.substr(0, 2), expected.substr(998));
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
}

TEST(WavReader, ReadsAnArchiveMemberThroughTheSharedHandle) {
    SoundTestRig rig;
    const std::vector<std::int16_t> first = Ramp(40), second = Ramp(90);
    ArchiveWriter writer;
    ASSERT_TRUE(writer.Add("pad.txt", std::string_view("some text before the sounds")));
    ASSERT_TRUE(writer.Add("first.wav", std::string_view(WavFileBytes(1, first))));
    ASSERT_TRUE(writer.Add("second.wav", std::string_view(WavFileBytes(2, second))));
    MemoryStream archive(256);
    ASSERT_TRUE(writer.WriteTo(archive));
    rig.AddDataFile("archives/sounds.brz",
                    std::string(reinterpret_cast<const char*>(archive.Data()), archive.Size()));
    ResourceManager& resources = rig.manager().Resources();
    ASSERT_TRUE(resources.Contains("first.wav"));

    // Each open finds its own member even though both share one handle
    // whose position the other moved.
    WavReader a, b;
    ASSERT_TRUE(a.Open(resources, "first"));
    std::string head(20, '\0');
    ASSERT_EQ(a.Read(head.data(), 20), 20u);
    a.Close();
    ASSERT_TRUE(b.Open(resources, "second"));
    EXPECT_EQ(b.DataSize(), 180u);
    std::string all(180, '\0');
    ASSERT_EQ(b.Read(all.data(), 180), 180u);
    EXPECT_EQ(all, SampleBytes(second));
    b.Close();
    ASSERT_TRUE(a.Open(resources, "first"));
    a.Seek(20);
    std::string tail(60, '\0');
    ASSERT_EQ(a.Read(tail.data(), 60), 60u);
    EXPECT_EQ(head + tail, SampleBytes(first));
}

TEST(WavReader, MissingAndDamagedSoundsAreRefusedAndLeaveNothingOpen) {
    SoundTestRig rig;
    rig.AddFile("damaged", Riff(kFormat + Chunk("data", "abcd", 5000)));
    WavReader reader;
    EXPECT_FALSE(reader.Open(rig.manager().Resources(), "missing"));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.Open(rig.manager().Resources(), "damaged"));
    EXPECT_FALSE(reader.IsOpen());
    std::uint8_t byte = 0;
    EXPECT_EQ(reader.Read(&byte, 1), 0u);
}

}  // namespace
