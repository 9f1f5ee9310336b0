// The intro's player: where a movie stands on the screen, playing a movie to
// its end on the fake clock with the movie count raised and restored, a skip
// ending it at the next poll, and every kind of missing or damaged movie
// giving a finished player.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/FileServices.h"
#include "platform/SoundManager.h"
#include "platform/VideoPlayer.h"
#include "support/FakeClock.h"
#include "support/TempBaseFolder.h"
#include "support/TestMovie.h"

namespace {

TEST(VideoPlayerRect, MoviesAreCentredAndNeverStartOffTheScreen) {
    struct Case {
        std::int32_t screenW, screenH, w, h;
        OsScreenRect rect;  // left, top, right, bottom
    };
    const Case cases[] = {
        // Smaller: centred, the top one pixel above the exact centre (144).
        {1024, 768, 640, 480, {192, 143, 832, 623}},
        // Odd differences round toward zero.
        {1024, 768, 641, 479, {191, 144, 832, 623}},
        // The screen's own size.
        {1024, 768, 1024, 768, {0, -1, 1024, 767}},
        // Larger on both sides: offsets 0, from the left and bottom edges.
        {1024, 768, 1280, 1024, {0, -257, 1280, 767}},
        // Larger on one side only.
        {800, 600, 1000, 300, {0, 149, 1000, 449}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " on " << c.screenW << " x " << c.screenH);
        EXPECT_EQ(VideoPlayer::DestinationRect(c.screenW, c.screenH, c.w, c.h), c.rect);
    }
}

// A player that keeps which picture it was given at which clock time.
class RecordingPlayer final : public VideoPlayer {
public:
    RecordingPlayer(std::string_view name, bool countsAsMovie, const FakeClock& clock)
        : VideoPlayer(name, countsAsMovie), clock_(clock) {}
    struct Shown {
        std::uint32_t tick;
        int picture;
    };
    std::vector<Shown> shown;

protected:
    void ShowPicture(const std::uint8_t* rgb, int width, int height) override {
        const std::size_t centre = (static_cast<std::size_t>(height / 2) * width + width / 2) * 3;
        shown.push_back({clock_.tick, PictureOfPixel(rgb + centre)});
    }

private:
    const FakeClock& clock_;
};

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        environment->SetFilesBaseFolder(FilePath(folder.ProgramPath(), true));
        std::filesystem::create_directories(folder.Host("data/movies"));
    }
    void TearDown() override {
        environment.reset();
        ResetFileServices();
    }
    std::string DataPath(const std::string& name) const { return folder.ProgramPath() + "\\data\\movies\\" + name; }
    void Index() { environment->Resources().BuildIndex(); }
    // Polls every 20 ms until the player has finished; false when it did not
    // within limitMs. The time it took goes to endMs.
    bool PlayOut(VideoPlayer& player, std::uint32_t limitMs, std::uint32_t* endMs = nullptr) {
        const std::uint32_t start = clock.tick;
        while (clock.tick - start <= limitMs) {
            if (player.IsFinished()) {
                if (endMs != nullptr) *endMs = clock.tick - start;
                return true;
            }
            clock.Advance(20);
        }
        return false;
    }

    OsFakeBackend fake;
    FakeClock clock;
    TempBaseFolder folder;
    std::unique_ptr<Environment> environment;
};

TEST_F(VideoPlayerTest, AMoviePlaysToItsEndOnTheClockWithTheMovieCountRaised) {
    ASSERT_TRUE(WriteTestMovie(DataPath("clip.wmv"), TestMovie{}));
    Index();
    auto player = std::make_unique<RecordingPlayer>("clip.wmv", true, clock);
    ASSERT_TRUE(player->Running());
    EXPECT_EQ(environment->MovieCount(), 1);
    // No frame of the program's own is drawn over it.
    EXPECT_FALSE(environment->DrawFrame(0, 0));
    EXPECT_EQ(player->Destination(), (OsScreenRect{432, 323, 592, 443}));

    const std::uint32_t start = clock.tick;
    std::uint32_t end = 0;
    ASSERT_TRUE(PlayOut(*player, 5000, &end));
    // It ends 0.1 s before the stop position, which the file puts a little
    // after the end of the last picture at 2 s.
    EXPECT_GE(end, 1880u);
    EXPECT_LE(end, 2000u);
    // Every picture came in order, each at (or just after) its own time.
    ASSERT_GE(player->shown.size(), 40u);
    EXPECT_EQ(player->shown.front().picture, 0);
    for (std::size_t i = 1; i < player->shown.size(); ++i) {
        const RecordingPlayer::Shown& s = player->shown[i];
        EXPECT_GT(s.picture, player->shown[i - 1].picture);
        const std::uint32_t due = static_cast<std::uint32_t>(s.picture) * 40;
        EXPECT_GE(s.tick - start, due);
        EXPECT_LT(s.tick - start, due + 40);
    }
    // The sound plays through the host's device when there is one.
    SoundManager& sound = environment->Sound();
    if (sound.HasDevice() && sound.Enabled()) {
        ASSERT_NE(player->SoundBuffer(), kNoSoundBuffer);
        EXPECT_TRUE(sound.Device()->IsPlaying(player->SoundBuffer()));
    }
    player.reset();
    EXPECT_EQ(environment->MovieCount(), 0);
    EXPECT_TRUE(sound.Voices().empty());

    // A player that does not count as a movie leaves the count alone.
    RecordingPlayer quiet("clip.wmv", false, clock);
    EXPECT_TRUE(quiet.Running());
    EXPECT_EQ(environment->MovieCount(), 0);
}

TEST_F(VideoPlayerTest, ASkipEndsTheMovieAtTheNextPoll) {
    ASSERT_TRUE(WriteTestMovie(DataPath("clip.wmv"), TestMovie{}));
    Index();
    RecordingPlayer player("clip.wmv", true, clock);
    ASSERT_FALSE(player.IsFinished());
    clock.Advance(100);
    ASSERT_FALSE(player.IsFinished());
    const std::size_t shown = player.shown.size();
    player.skipRequested = true;
    clock.Advance(100);
    EXPECT_TRUE(player.IsFinished());
    EXPECT_EQ(player.shown.size(), shown);
    EXPECT_EQ(environment->MovieCount(), 1);
}

// Missing, cut, damaged or unplayable movies: the player may show what it
// can, but it finishes (most at once) and leaves the movie count as it was.
TEST_F(VideoPlayerTest, MissingOrDamagedMoviesGiveAFinishedPlayer) {
    ASSERT_TRUE(WriteTestMovie(DataPath("good.wmv"), TestMovie{}));
    const std::string good = folder.ReadFile("data/movies/good.wmv");
    std::string random(30000, '\0');
    std::uint32_t state = 99;
    for (char& c : random) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    folder.WriteFile("data/movies/truncated.wmv", good.substr(0, good.size() / 3));
    folder.WriteFile("data/movies/random.wmv", random);
    folder.WriteFile("data/movies/empty.wmv", "");
    folder.WriteFile("data/movies/garbled.wmv", good.substr(0, 4000) + random);
    Index();
    for (const char* name : {"missing.wmv", "truncated.wmv", "random.wmv", "empty.wmv", "garbled.wmv"}) {
        SCOPED_TRACE(name);
        {
            RecordingPlayer player(name, true, clock);
            EXPECT_TRUE(PlayOut(player, 3000));
            EXPECT_TRUE(player.IsFinished());
        }
        EXPECT_EQ(environment->MovieCount(), 0);
    }
    // Only the truncated one started at all.
    RecordingPlayer unplayable("random.wmv", true, clock);
    EXPECT_FALSE(unplayable.Running());
    EXPECT_EQ(environment->MovieCount(), 0);
}

TEST_F(VideoPlayerTest, AMovieInsideAnArchiveIsNotPlayed) {
    ASSERT_TRUE(WriteTestMovie(DataPath("clip.wmv"), TestMovie{}));
    Index();
    // The index entry of an archive member names the archive as its file.
    environment->Resources().AddEntry("packed.wmv", ResourceEntry{FilePath("data\\movies\\clip.wmv"), 0, 100});
    RecordingPlayer player("packed.wmv", true, clock);
    EXPECT_FALSE(player.Running());
    EXPECT_TRUE(player.IsFinished());
}

}  // namespace
