// Sound voices: the values sent to the device, the effect cache, pause and
// resume, restarts, the game clock driving voices without buffers, and the
// lists a deleted voice must leave.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/Camera.h"
#include "platform/SoundManager.h"
#include "platform/SoundVoice.h"
#include "support/SoundTestRig.h"

namespace {

constexpr std::uint32_t kSecondMono = 88200;

TEST(SoundConversions, VolumesAndFrequencies) {
    struct VolumeCase {
        float volume;
        std::int32_t hundredths;
    };
    for (const VolumeCase c : {VolumeCase{1.0f, 0}, VolumeCase{1.5f, 0}, VolumeCase{0.5f, -602},
                               VolumeCase{0.25f, -1204}, VolumeCase{0.0f, -10000}, VolumeCase{-1.0f, -10000},
                               VolumeCase{1e-6f, -10000}, VolumeCase{0.99f, -8}}) {
        EXPECT_EQ(SoundManager::VolumeToHundredthsDb(c.volume), c.hundredths) << c.volume;
    }
    struct FrequencyCase {
        float scale;
        std::uint32_t hz;
    };
    for (const FrequencyCase c : {FrequencyCase{1.0f, 0}, FrequencyCase{1.5f, 66150}, FrequencyCase{0.5f, 22050},
                                  FrequencyCase{2.0f, 88200}, FrequencyCase{1e9f, 200000},
                                  FrequencyCase{1e-9f, 100}}) {
        EXPECT_EQ(SoundManager::FrequencyToHz(c.scale), c.hz) << c.scale;
    }
}

TEST(SoundConversions, VolumeAndFrequencyReachTheBufferOnlyWhenTheyDifferFromNormal) {
    SoundTestRig rig;
    rig.AddSound("click", kSecondMono);
    SoundManager& manager = rig.manager();
    manager.PlayEffect("click", 1.0f, false, false, 1.5f, 0.5f);
    manager.PlayEffect("click", 1.0f, false, false, 1.0f, 1.0f);
    rig.Run(1);
    ASSERT_EQ(manager.Voices().size(), 2u);
    const SoundVoice* changed = manager.Voices()[0];
    const SoundVoice* plain = manager.Voices()[1];
    const std::string a = std::to_string(changed->Buffer()), b = std::to_string(plain->Buffer());
    EXPECT_EQ(rig.device->CallsStartingWith("SetVolume " + a), std::vector<std::string>{"SetVolume " + a + " -602"});
    EXPECT_EQ(rig.device->CallsStartingWith("SetFrequency " + a),
              std::vector<std::string>{"SetFrequency " + a + " 66150"});
    EXPECT_TRUE(rig.device->CallsStartingWith("SetVolume " + b).empty());
    EXPECT_TRUE(rig.device->CallsStartingWith("SetFrequency " + b).empty());
    // A buffer made for a voice with neither control asks for none.
    EXPECT_FALSE(rig.device->Find(plain->Buffer())->desc.volumeControl);
    EXPECT_TRUE(rig.device->Find(changed->Buffer())->desc.frequencyControl);
}

TEST(SoundConversions, SettingsOnAVoiceWithoutTheControlAreIgnored) {
    SoundTestRig rig;
    rig.AddSound("hum", kSecondMono);
    SoundVoice* v = rig.manager().StartVoice2D("hum", true, false, false, false, false);
    v->SetVolume(0.2f);
    v->SetFrequencyScale(2.0f);
    EXPECT_EQ(v->Volume(), 1.0f);
    EXPECT_EQ(v->FrequencyScale(), 1.0f);
    SoundVoice* w = rig.manager().StartVoice2D("hum", true, false, false, true, true);
    rig.Run(1);
    ASSERT_TRUE(w->HasBuffer());
    w->SetVolume(3.0f);  // clamped to 1: unchanged
    w->SetFrequencyScale(-2.0f);
    w->SetFrequencyScale(0.0f);
    EXPECT_TRUE(rig.device->CallsStartingWith("SetVolume").empty());
    EXPECT_TRUE(rig.device->CallsStartingWith("SetFrequency").empty());
    w->SetVolume(0.5f);
    w->SetFrequencyScale(1.5f);
    EXPECT_EQ(rig.device->Find(w->Buffer())->volume, -602);
    EXPECT_EQ(rig.device->Find(w->Buffer())->frequency, 66150u);
    delete v;
    delete w;
}

class SoundEffectCache : public ::testing::Test {
protected:
    void SetUp() override {
        rig.AddSound("boom", kSecondMono / 2);
        rig.manager().SetListener(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1));
    }
    void Fire(float scale) { rig.manager().PlayEffectAt("boom", 5.0f, 100.0f, 10.0f, Vector3(10, 0, 0), scale); }
    // Ends the playback of every cached voice's buffer.
    void EndAll() {
        for (SoundVoice* v : rig.manager().Voices()) rig.device->EndPlayback(v->Buffer());
        rig.Run(10);
    }
    SoundTestRig rig;
};

TEST_F(SoundEffectCache, FiringAfterTheFirstEndedReusesItAndWhilePlayingMakesASecond) {
    Fire(1.0f);
    rig.Run(1);
    ASSERT_EQ(rig.manager().Voices().size(), 1u);
    SoundVoice* first = rig.manager().Voices()[0];
    ASSERT_TRUE(first->HasBuffer());
    EXPECT_EQ(rig.manager().EffectCacheSize(), 1u);
    Fire(1.0f);
    EXPECT_EQ(rig.manager().Voices().size(), 2u) << "the first still plays";
    EXPECT_EQ(rig.manager().EffectCacheSize(), 2u);
    rig.Run(250);
    EndAll();
    ASSERT_TRUE(first->Finished());
    const int created = rig.device->created;
    Fire(1.0f);
    EXPECT_EQ(rig.manager().Voices().size(), 2u) << "a finished one is reused";
    EXPECT_EQ(rig.device->created, created) << "with the buffer it holds";
    int playing = 0;
    for (SoundVoice* v : rig.manager().Voices()) playing += v->Playing() ? 1 : 0;
    EXPECT_EQ(playing, 1);
}

TEST_F(SoundEffectCache, AReusedVoiceTakesTheNewPitchAndAVoiceWithoutFrequencyControlIsNotReusedForOne) {
    Fire(1.5f);
    rig.Run(1);
    SoundVoice* v = rig.manager().Voices()[0];
    ASSERT_TRUE(v->FrequencyControl());
    EXPECT_EQ(rig.device->Find(v->Buffer())->frequency, 66150u);
    EndAll();
    // Back to normal speed: the voice (it has frequency control) is reused
    // and its buffer is set back to its own rate.
    Fire(1.0f);
    EXPECT_EQ(rig.manager().Voices().size(), 1u);
    EXPECT_EQ(v->FrequencyScale(), 1.0f);
    EXPECT_EQ(rig.device->Find(v->Buffer())->frequency, 0u);
    EndAll();
    Fire(0.5f);
    EXPECT_EQ(v->FrequencyScale(), 0.5f);
    EXPECT_EQ(rig.device->Find(v->Buffer())->frequency, 22050u);
    EndAll();

    // A voice made at normal speed has no frequency control and cannot
    // serve a pitched shot.
    rig.AddSound("crack", kSecondMono / 2);
    rig.manager().PlayEffectAt("crack", 5.0f, 100.0f, 10.0f, Vector3(10, 0, 0), 1.0f);
    EndAll();
    rig.manager().PlayEffectAt("crack", 5.0f, 100.0f, 10.0f, Vector3(10, 0, 0), 1.2f);
    EXPECT_EQ(rig.manager().EffectCacheSize(), 3u);
}

TEST_F(SoundEffectCache, ShotsOutOfRangeAreNotPlayedAndFinishedVoicesArePurgedPastTheThreshold) {
    rig.manager().PlayEffectAt("boom", 5.0f, 100.0f, 10.0f, Vector3(100.5f, 0, 0), 1.0f);
    EXPECT_TRUE(rig.manager().Voices().empty());
    // 201 shots at once; once they have ended the next pass purges them.
    rig.manager().SetEnabled(false);
    for (int i = 0; i < 201; ++i) Fire(1.0f);
    EXPECT_EQ(rig.manager().EffectCacheSize(), 201u);
    rig.Run(100);
    EXPECT_EQ(rig.manager().EffectCacheSize(), 201u) << "a pass ran, but they all still play";
    rig.Run(500);
    EXPECT_EQ(rig.manager().EffectCacheSize(), 0u);
    EXPECT_TRUE(rig.manager().Voices().empty());
}

TEST(SoundPause, PauseStopsTheVoicesWithBuffersAndResumePlaysThemOn) {
    SoundTestRig rig;
    rig.AddSound("music", kSecondMono * 10, true);
    SoundManager& manager = rig.manager();
    SoundVoice* music = manager.StartVoice2D("music", true, false, true, false, true);
    rig.Run(1);
    ASSERT_TRUE(music->HasBuffer());
    // A second voice gets no buffer (none left): it is not paused.
    rig.device->failSoftware = true;
    SoundVoice* silent = manager.StartVoice2D("music", true, false, true, false, true);
    rig.Run(1);
    ASSERT_FALSE(silent->HasBuffer());
    rig.device->failSoftware = false;
    rig.device->Find(music->Buffer())->position = 1234 * 4;
    manager.PauseAll();
    EXPECT_TRUE(manager.Paused());
    EXPECT_FALSE(music->Playing());
    EXPECT_FALSE(rig.device->Find(music->Buffer())->playing);
    EXPECT_TRUE(silent->Playing());
    ASSERT_EQ(manager.PausedVoices(), std::vector<SoundVoice*>{music});
    manager.PauseAll();
    EXPECT_EQ(manager.PausedVoices().size(), 1u);
    // Passes while paused leave the stopped voice its buffer.
    rig.Run(500);
    ASSERT_TRUE(music->HasBuffer());
    manager.ResumeAll();
    EXPECT_FALSE(manager.Paused());
    EXPECT_TRUE(music->Playing());
    EXPECT_TRUE(rig.device->Find(music->Buffer())->playing);
    EXPECT_EQ(rig.device->Find(music->Buffer())->position, 1234u * 4) << "resumes where it stood";
    EXPECT_TRUE(manager.PausedVoices().empty());
    delete music;
    delete silent;
}

TEST(SoundPause, AVoiceDeletedWhilePausedLeavesThePausedList) {
    SoundTestRig rig;
    rig.AddSound("music", kSecondMono);
    SoundManager& manager = rig.manager();
    SoundVoice* kept = manager.StartVoice2D("music", true, false, false, false, false);
    SoundVoice* deleted = manager.StartVoice2D("music", true, false, false, false, false);
    rig.Run(1);
    manager.PauseAll();
    ASSERT_EQ(manager.PausedVoices().size(), 2u);
    delete deleted;
    EXPECT_EQ(manager.PausedVoices(), std::vector<SoundVoice*>{kept});
    manager.ResumeAll();  // would reach the deleted voice otherwise
    EXPECT_TRUE(kept->Playing());
    delete kept;
}

TEST(SoundPause, ACachedVoiceDeletedWhilePausedLeavesTheCacheAndThePausedList) {
    SoundTestRig rig;
    rig.AddSound("boom", kSecondMono);
    SoundManager& manager = rig.manager();
    manager.PlayEffectAt("boom", 5.0f, 100.0f, 10.0f, Vector3(1, 0, 0), 1.0f);
    rig.Run(1);
    SoundVoice* cached = manager.Voices()[0];
    manager.PauseAll();
    ASSERT_EQ(manager.PausedVoices().size(), 1u);
    ASSERT_TRUE(manager.InEffectCache(cached));
    delete cached;
    EXPECT_TRUE(manager.PausedVoices().empty());
    EXPECT_EQ(manager.EffectCacheSize(), 0u);
    manager.ResumeAll();
    manager.PlayEffectAt("boom", 5.0f, 100.0f, 10.0f, Vector3(1, 0, 0), 1.0f);
    EXPECT_EQ(manager.EffectCacheSize(), 1u);
}

// Voices without a buffer: no device here, so none ever gets one.
class SilentVoices : public ::testing::Test {
protected:
    void SetUp() override { rig.AddSound("tone", kSecondMono * 2); }
    SoundTestRig rig{false};
};

TEST_F(SilentVoices, AStoppedGameClockFreezesThemAndTheRealClockDoesNot) {
    SoundVoice* v = rig.manager().StartVoice2D("tone", false, false, false, false, false);
    rig.Run(1500);
    EXPECT_EQ(v->ElapsedPosition(), 1500u * 88 + 1500u * 200 / 1000);
    rig.clock.running = false;
    rig.Run(5000);
    EXPECT_TRUE(v->Playing()) << "the game clock stood: not yet at its end";
    EXPECT_EQ(v->ElapsedPosition(), 132300u);
    rig.clock.running = true;
    rig.Run(499);
    EXPECT_TRUE(v->Playing());
    rig.Run(1);
    EXPECT_TRUE(v->Finished());
    delete v;
}

TEST_F(SilentVoices, ARestartStartsFromTheBeginningAndStopKeepsThePlace) {
    SoundVoice* v = rig.manager().StartVoice2D("tone", false, false, false, false, false);
    rig.Run(1000);
    v->Restart();
    EXPECT_EQ(v->ElapsedPosition(), 0u);
    rig.Run(400);
    v->Stop();
    const std::uint32_t at = v->ElapsedPosition();
    EXPECT_EQ(at, 400u * 882 / 10);
    rig.Run(3000);
    EXPECT_EQ(v->ElapsedPosition(), at) << "stopped voices stand still";
    v->Play();
    rig.Run(1000);
    EXPECT_EQ(v->ElapsedPosition(), at + 88200u);
    EXPECT_TRUE(v->Playing());
    rig.Run(600);
    EXPECT_TRUE(v->Finished()) << "2 s in all: 0.4 + 1.0 + 0.6";
    delete v;
}

TEST_F(SilentVoices, ElapsedBytesAreCountedBeyondThirtyTwoBits) {
    // A looping stereo voice silent for 100,000 s: 17,640,000,000 bytes.
    rig.AddSound("wind", 176400u * 3 + 4000, true);
    SoundVoice* v = rig.manager().StartVoice2D("wind", true, false, true, false, false);
    for (int i = 0; i < 100; ++i) rig.clock.Advance(1000000);
    const std::uint64_t bytes = 100000ull * 176400ull;
    EXPECT_EQ(v->ElapsedPosition(), static_cast<std::uint32_t>(bytes % (176400u * 3 + 4000)) & ~1u);
    delete v;
}

TEST(SoundVoiceBuffers, AVoiceStartsWhereTheClockSaysWhenItGetsABuffer) {
    SoundTestRig rig;
    rig.AddSound("tone", kSecondMono * 2);
    rig.device->failSoftware = true;
    SoundVoice* v = rig.manager().StartVoice2D("tone", false, false, false, false, false);
    rig.Run(700);
    rig.device->failSoftware = false;
    rig.manager().UpdateNow();
    ASSERT_TRUE(v->HasBuffer());
    EXPECT_EQ(rig.device->Find(v->Buffer())->position, 700u * 882 / 10);
    EXPECT_TRUE(rig.device->Find(v->Buffer())->playing);
    delete v;
}

TEST(SoundVoiceBuffers, AStoppedVoiceGetsItsBufferAtItsStartOffset) {
    SoundTestRig rig;
    rig.AddSound("engine", kSecondMono * 2);
    SoundVoice* v = rig.manager().CreateVoice3D("engine", 5.0f, 50.0f, true, false, false, false, false, 44100);
    EXPECT_EQ(v->PlayPosition(), 44100u);
    v->SetPosition(Vector3(1, 2, 3));
    rig.Run(300);
    rig.manager().UpdateNow();
    ASSERT_TRUE(v->HasBuffer());
    const FakeSoundDevice::Buffer* b = rig.device->Find(v->Buffer());
    EXPECT_FALSE(b->playing);
    EXPECT_EQ(b->position, 44100u & ~1u);
    v->Play();
    EXPECT_TRUE(b->playing);
    EXPECT_EQ(b->position, 44100u & ~1u);
    EXPECT_TRUE(b->looping);
    delete v;
}

TEST(SoundVoiceBuffers, ThreeDimensionalSettingsReachTheBufferAndTheListenerKeepsTheGameAxes) {
    SoundTestRig rig;
    rig.AddSound("engine", kSecondMono);
    SoundManager& manager = rig.manager();
    manager.SetListener(Vector3(1, 2, 3), Vector3(0, 1, 0), Vector3(0, 0, 1));
    EXPECT_EQ(rig.device->listenerPosition.z, 3.0f);
    EXPECT_EQ(rig.device->listenerFront.y, 1.0f);
    EXPECT_EQ(rig.device->listenerUp.z, 1.0f);
    EXPECT_EQ(manager.ListenerPosition(), Vector3(1, 2, 3));
    PerspectiveCamera camera;
    camera.eye = Vector3(10, 20, 30);
    camera.direction = Vector3(1, 0, 0);
    camera.up = Vector3(0, 0, 1);
    manager.SetListener(camera.eye, camera.direction, camera.up);
    EXPECT_EQ(manager.ListenerPosition(), Vector3(10, 20, 30));
    EXPECT_EQ(rig.device->listenerPosition.z, 30.0f) << "game axes, unconverted";
    EXPECT_EQ(rig.device->listenerFront.x, 1.0f);
    EXPECT_EQ(rig.device->listenerUp.z, 1.0f);
    manager.SetListener(Vector3(1, 2, 3), Vector3(0, 1, 0), Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(rig.device->rolloff, 0.3f);
    manager.SetRolloff(25.0f);
    EXPECT_FLOAT_EQ(rig.device->rolloff, 10.0f);

    SoundVoice* v = manager.StartVoice3D("engine", 5.0f, 50.0f, true, false, false, false, false, 0);
    v->SetPositionAndVelocity(Vector3(4, 5, -6), Vector3(0, 0, -1));
    rig.Run(1);
    ASSERT_TRUE(v->HasBuffer());
    const FakeSoundDevice::Buffer* b = rig.device->Find(v->Buffer());
    EXPECT_TRUE(b->desc.positional);
    EXPECT_EQ(b->position3D.z, -6.0f);
    EXPECT_EQ(b->velocity.z, -1.0f);
    EXPECT_EQ(b->minimumDistance, 5.0f);
    EXPECT_EQ(b->maximumDistance, 50.0f);
    v->SetPosition(Vector3(7, 8, 9));
    EXPECT_EQ(b->position3D.x, 7.0f);
    delete v;
}

TEST(SoundVoiceBuffers, LostBuffersAreDroppedAndMadeAgain) {
    SoundTestRig rig;
    rig.AddSound("engine", kSecondMono);
    SoundVoice* v = rig.manager().StartVoice2D("engine", true, false, false, false, false);
    rig.Run(1);
    ASSERT_TRUE(v->HasBuffer());
    rig.device->Find(v->Buffer())->lost = true;
    rig.manager().DropLostBuffers();
    EXPECT_FALSE(v->HasBuffer());
    EXPECT_EQ(rig.manager().SoftwareInUse(), 0);
    rig.Run(250);
    EXPECT_TRUE(v->HasBuffer());
    delete v;
}

TEST(SoundVoiceBuffers, AMissingOrEmptySoundEndsItsVoice) {
    SoundTestRig rig;
    rig.AddSound("empty", 0);
    SoundVoice* missing = rig.manager().StartVoice2D("no such sound", true, false, false, false, false);
    SoundVoice* empty = rig.manager().StartVoice2D("empty", false, false, false, false, false);
    EXPECT_TRUE(missing->SoundMissing());
    rig.Run(1);
    EXPECT_TRUE(missing->Finished());
    EXPECT_FALSE(missing->Playing());
    EXPECT_TRUE(empty->Finished());
    EXPECT_EQ(rig.device->created, 0);
    delete missing;
    delete empty;
}

TEST(SoundVoiceBuffers, CallerVoicesOutlivingTheManagerAreLeftDetached) {
    auto rig = std::make_unique<SoundTestRig>();
    rig->AddSound("tone", kSecondMono);
    SoundVoice* v = rig->manager().StartVoice2D("tone", true, false, false, false, false);
    rig->manager().PlayEffect("tone", 1.0f, false, false, 1.0f, 1.0f);
    rig->Run(1);
    ASSERT_TRUE(v->HasBuffer());
    ASSERT_TRUE(v->Playing());
    rig.reset();
    // The manager gave the caller's buffer back to the device before both
    // went, and the voice holds nothing of them any more.
    EXPECT_FALSE(v->HasBuffer());
    EXPECT_EQ(v->Buffer(), kNoSoundBuffer);
    v->Stop();  // reaches no manager and no device
    EXPECT_FALSE(v->Playing());
    delete v;
}

}  // namespace
