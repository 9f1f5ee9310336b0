// Real playback through the host's sound library: its wave-file output stands
// in for a sound card, and what a played tone leaves in the file is read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "os/OsSound.h"
#include "platform/SoundVoice.h"
#include "platform/WavReader.h"
#include "platform/WavWriter.h"
#include "support/SoundTestRig.h"
#include "support/TempBaseFolder.h"

namespace {

// The library reads its settings once, when the first device opens; every
// device of this process then writes the same file, afresh each time.
TempBaseFolder& WaveOutput() {
    static TempBaseFolder* folder = [] {
        auto* made = new TempBaseFolder;
        const std::string wavePath = (made->HostPath() / "output.wav").string();
        made->WriteFile("alsoft.conf", "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\n"
                                       "sample-type = int16\n[wave]\nfile = " + wavePath + "\n");
        setenv("ALSOFT_CONF", (made->HostPath() / "alsoft.conf").string().c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        return made;
    }();
    return *folder;
}

// Half a second of a 440 Hz tone at about half of full scale.
std::vector<std::int16_t> Tone() {
    std::vector<std::int16_t> samples(22050);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(16000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / 44100.0));
    }
    return samples;
}

// Opens the library's device, lets play start a voice on it and the mixer
// run for 600 ms, closes the device, and counts the output samples above
// 4000 in size. False when the output cannot be read.
bool PlayAndCountLoudSamples(const std::function<SoundVoice*(SoundManager&)>& play, int& loud) {
    TempBaseFolder& out = WaveOutput();
    {
        std::unique_ptr<OsSoundDevice> device = OsOpenSoundDevice();
        if (device == nullptr) return false;
        SoundTestRig rig(std::move(device));
        rig.AddFile("tone", WavFileBytes(1, Tone()));
        SoundVoice* voice = play(rig.manager());
        rig.Run(1);
        if (!voice->HasBuffer()) return false;
        // The library mixes in real time on its own thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        const bool playing = rig.manager().Device()->IsPlaying(voice->Buffer());
        delete voice;
        if (!playing) return false;
    }  // closing the device completes the file

    const std::string bytes = out.ReadFile("output.wav");
    std::uint32_t offset = 0, size = 0;
    const WavByteSource source = [&](std::uint32_t position, void* to, std::uint32_t n) {
        if (position > bytes.size() || n > bytes.size() - position) return false;
        std::memcpy(to, bytes.data() + position, n);
        return true;
    };
    if (!LocateWavData(source, static_cast<std::uint32_t>(bytes.size()), offset, size) || size < 4000) return false;
    loud = 0;
    for (std::uint32_t i = 0; i + 1 < size; i += 2) {
        const auto lo = static_cast<std::uint8_t>(bytes[offset + i]);
        const auto hi = static_cast<std::uint8_t>(bytes[offset + i + 1]);
        const auto s = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8));
        if (std::abs(static_cast<int>(s)) > 4000) ++loud;
    }
    return true;
}

TEST(SoundPlayback, ATonePlayedThroughTheLibraryReachesItsWaveFileOutput) {
    int loud = 0;
    ASSERT_TRUE(PlayAndCountLoudSamples(
        [](SoundManager& m) { return m.StartVoice2D("tone", true, false, false, false, true); }, loud));
    EXPECT_GT(loud, 1000) << "the tone's samples are in the output";
}

TEST(SoundPlayback, APositionalVoiceIsHeardWithinItsMinimumDistanceAndSilentBeyondItsMaximum) {
    const auto at = [](float y) {
        return [y](SoundManager& m) {
            m.SetListener(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1));
            SoundVoice* v = m.StartVoice3D("tone", 10.0f, 30.0f, true, false, false, false, false, 0);
            v->SetPosition(Vector3(0.0f, y, 0.0f));
            return v;
        };
    };
    int near = 0, far = 0;
    ASSERT_TRUE(PlayAndCountLoudSamples(at(5.0f), near));
    ASSERT_TRUE(PlayAndCountLoudSamples(at(31.0f), far));
    EXPECT_GT(near, 1000);
    EXPECT_EQ(far, 0) << "muted beyond the maximum distance";
}

TEST(SoundPlayback, BytePositionsHoldAcrossStartsStopsAndResumes) {
    WaveOutput();
    std::unique_ptr<OsSoundDevice> device = OsOpenSoundDevice();
    ASSERT_NE(device, nullptr);
    SoundTestRig rig(std::move(device));
    std::vector<std::int16_t> samples = Tone();
    samples.resize(44100 * 2);  // two seconds, the second one silent
    rig.AddFile("tone", WavFileBytes(1, samples));
    OsSoundDevice& d = *rig.manager().Device();

    // A stopped voice with a start offset gets its buffer at that offset.
    SoundVoice* voice = rig.manager().CreateVoice3D("tone", 1.0f, 100.0f, false, false, false, false, false, 60000);
    rig.manager().UpdateNow();
    ASSERT_TRUE(voice->HasBuffer());
    EXPECT_EQ(d.Position(voice->Buffer()), 60000u);
    EXPECT_FALSE(d.IsPlaying(voice->Buffer()));
    voice->Play();
    EXPECT_TRUE(d.IsPlaying(voice->Buffer()));
    const std::uint32_t started = d.Position(voice->Buffer());
    EXPECT_GE(started, 60000u);
    EXPECT_LT(started, 60000u + 44100u) << "within half a second of the offset";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    voice->Stop();
    const std::uint32_t stopped = d.Position(voice->Buffer());
    EXPECT_GE(stopped, started);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(d.Position(voice->Buffer()), stopped) << "a stopped buffer stands";
    voice->Play();
    EXPECT_GE(d.Position(voice->Buffer()), stopped) << "and resumes where it stood";
    // Restart goes back to the start.
    voice->Restart();
    EXPECT_LT(d.Position(voice->Buffer()), 44100u);
    delete voice;
}

}  // namespace
