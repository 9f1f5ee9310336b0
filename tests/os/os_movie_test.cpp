// The movie writer and reader round trip: sizes, length, the sound track
// resampled to the device's form, each picture due at its time; the writer's
// refusals; damaged files refused or ended without a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "os/OsMovie.h"
#include "os/OsMovieWriter.h"
#include "support/TempBaseFolder.h"
#include "support/TestMovie.h"

namespace {

int CentrePicture(const OsMovie& movie) {
    const std::size_t centre = (static_cast<std::size_t>(movie.Height() / 2) * movie.Width() + movie.Width() / 2) * 3;
    return PictureOfPixel(movie.Picture() + centre);
}

class OsMovieTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder.ProgramPath() + "\\" + name; }
    TempBaseFolder folder;
};

TEST_F(OsMovieTest, AMovieReadsBackWithItsSizeLengthSoundAndPicturesInTime) {
    TestMovie spec;
    ASSERT_TRUE(WriteTestMovie(Path("clip.wmv"), spec));
    std::string error;
    auto movie = OsMovie::Open(Path("clip.wmv"), error);
    ASSERT_TRUE(movie) << error;
    EXPECT_EQ(movie->Width(), 160);
    EXPECT_EQ(movie->Height(), 120);
    EXPECT_NEAR(static_cast<double>(movie->StopMs()), 2000.0, 100.0);
    // Two seconds of stereo at 44,100 Hz, give or take the coder's frames.
    EXPECT_NEAR(static_cast<double>(movie->Audio().size()) / 2.0, 88200.0, 4096.0);
    std::int64_t energy = 0;
    for (std::int16_t s : movie->Audio()) energy += std::abs(s);
    EXPECT_GT(energy / static_cast<std::int64_t>(movie->Audio().size()), 1000);

    // The first picture shows at once; then each one when its time comes
    // (40 ms apart), and a poll between two pictures shows nothing new.
    ASSERT_EQ(movie->Advance(0), OsMovie::Step::kNewPicture);
    EXPECT_EQ(CentrePicture(*movie), 0);
    EXPECT_EQ(movie->Advance(10), OsMovie::Step::kNoNewPicture);
    ASSERT_EQ(movie->Advance(40), OsMovie::Step::kNewPicture);
    EXPECT_EQ(CentrePicture(*movie), 1);
    // After a stall the picture due now is shown, the ones between skipped.
    ASSERT_EQ(movie->Advance(1000), OsMovie::Step::kNewPicture);
    EXPECT_EQ(CentrePicture(*movie), 25);
    ASSERT_EQ(movie->Advance(1960), OsMovie::Step::kNewPicture);
    EXPECT_EQ(CentrePicture(*movie), 49);
    EXPECT_EQ(movie->Advance(5000), OsMovie::Step::kEnded);
    EXPECT_EQ(movie->EndMs(), 2000u);
    EXPECT_EQ(movie->Advance(6000), OsMovie::Step::kEnded);
}

TEST_F(OsMovieTest, AMovieWithoutSoundPlaysSilently) {
    TestMovie spec;
    spec.withAudio = false;
    spec.seconds = 1;
    ASSERT_TRUE(WriteTestMovie(Path("quiet.wmv"), spec));
    std::string error;
    auto movie = OsMovie::Open(Path("quiet.wmv"), error);
    ASSERT_TRUE(movie) << error;
    EXPECT_TRUE(movie->Audio().empty());
    EXPECT_EQ(movie->Advance(0), OsMovie::Step::kNewPicture);
}

TEST_F(OsMovieTest, TheWriterRefusesSizesAndRatesItCannotCode) {
    struct Case {
        int width, height, rate;
    };
    const Case cases[] = {{0, 120, 25}, {161, 120, 25}, {160, 121, 25}, {8192, 120, 25}, {160, 120, 0}, {160, 120, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.rate);
        OsMovieWriter::Settings settings;
        settings.width = c.width;
        settings.height = c.height;
        settings.picturesPerSecond = c.rate;
        std::string error;
        EXPECT_FALSE(OsMovieWriter::Create(Path("bad.wmv"), settings, error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(OsMovieWriter::Create(Path("no such folder\\x.wmv"), OsMovieWriter::Settings{}, error));
}

// Whatever a damaged file holds, the reader refuses it or plays what it can
// and ends (or fails) within the movie's length.
TEST_F(OsMovieTest, DamagedFilesAreRefusedOrEndWithoutACrash) {
    TestMovie spec;
    ASSERT_TRUE(WriteTestMovie(Path("good.wmv"), spec));
    const std::string good = folder.ReadFile("good.wmv");
    ASSERT_GT(good.size(), 8192u);
    std::string random(20000, '\0');
    std::uint32_t state = 12345;
    for (char& c : random) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    std::string flipped = good;
    for (std::size_t i = 6000; i < flipped.size(); i += 97) flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"random", random},
        {"header only", good.substr(0, 600)},
        {"cut early", good.substr(0, 5000)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"flipped bytes", flipped},
        {"random after the header", good.substr(0, 6000) + random},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.WriteFile("damaged.wmv", c.bytes);
        std::string error;
        auto movie = OsMovie::Open(Path("damaged.wmv"), error);
        if (!movie) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        OsMovie::Step step = OsMovie::Step::kNoNewPicture;
        for (std::uint32_t ms = 0; ms <= 4000; ms += 20) {
            step = movie->Advance(ms);
            if (step == OsMovie::Step::kFailed) break;
        }
        EXPECT_NE(step, OsMovie::Step::kNewPicture);
        EXPECT_NE(step, OsMovie::Step::kNoNewPicture) << movie->StopMs() << " " << movie->EndMs();
    }
    std::string error;
    EXPECT_FALSE(OsMovie::Open(Path("missing.wmv"), error));
}

}  // namespace
