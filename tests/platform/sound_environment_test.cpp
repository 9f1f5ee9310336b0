// The Environment owns the sound engine: made with it, timed by its clocks,
// gone with it.
#include <gtest/gtest.h>

#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/SoundManager.h"
#include "platform/SoundVoice.h"
#include "support/FakeClock.h"

namespace {

TEST(EnvironmentSound, TheEnvironmentMakesTheSoundEngineAndItsVoicesRunOnTheGameClock) {
    OsFakeBackend fake;
    fake.desktop = {1024, 768, 32, 60};
    FakeClock clock;
    Environment environment(nullptr);
    SoundManager& sound = environment.Sound();
    EXPECT_EQ(&environment.Sound(), &sound);
    // The device is the host's (the library's null output in the tests),
    // or none; either way sound runs.
    EXPECT_EQ(sound.Enabled(), sound.HasDevice());

    // A voice of a sound the data folder lacks ends at the next update, and
    // the manager's own one-shots go at the next pass.
    sound.PlayEffect("no such sound", 1.0f, false, false, 1.0f, 1.0f);
    SoundVoice* voice = sound.StartVoice2D("no such sound", false, false, false, false, false);
    EXPECT_EQ(voice->PositionTime(), environment.GameTime());
    clock.Advance(300);
    environment.PumpFrame();
    sound.Update();
    EXPECT_TRUE(voice->Finished());
    EXPECT_EQ(voice->PositionTime(), environment.GameTime());
    EXPECT_EQ(sound.Voices(), std::vector<SoundVoice*>{voice});
    delete voice;
    EXPECT_TRUE(sound.Voices().empty());
}

}  // namespace
