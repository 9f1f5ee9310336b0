// One real playback through the host's sound library: its wave-file output
// stands in for a sound card, and the samples of a played tone must reach
// the file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "os/OsSound.h"
#include "platform/SoundVoice.h"
#include "platform/WavReader.h"
#include "platform/WavWriter.h"
#include "support/SoundTestRig.h"
#include "support/TempBaseFolder.h"

namespace {

TEST(SoundPlayback, ATonePlayedThroughTheLibraryReachesItsWaveFileOutput) {
    TempBaseFolder out;
    const std::string wavePath = (out.HostPath() / "output.wav").string();
    out.WriteFile("alsoft.conf", "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\n"
                                 "sample-type = int16\n[wave]\nfile = " + wavePath + "\n");
    // Read when the library starts, which is at the first device opened.
    setenv("ALSOFT_CONF", (out.HostPath() / "alsoft.conf").string().c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

    {
        std::unique_ptr<OsSoundDevice> device = OsOpenSoundDevice();
        ASSERT_NE(device, nullptr);
        SoundTestRig rig(std::move(device));
        // Half a second of a 440 Hz tone at about half of full scale.
        std::vector<std::int16_t> samples(22050);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::int16_t>(16000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / 44100.0));
        }
        rig.AddFile("tone", WavFileBytes(1, samples));
        SoundVoice* voice = rig.manager().StartVoice2D("tone", true, false, false, false, true);
        rig.Run(1);
        ASSERT_TRUE(voice->HasBuffer());
        // The library mixes in real time on its own thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        EXPECT_TRUE(rig.manager().Device()->IsPlaying(voice->Buffer()));
        delete voice;
    }  // closing the device completes the file

    const std::string bytes = out.ReadFile("output.wav");
    std::uint32_t offset = 0, size = 0;
    const WavByteSource source = [&](std::uint32_t position, void* to, std::uint32_t n) {
        if (position > bytes.size() || n > bytes.size() - position) return false;
        std::memcpy(to, bytes.data() + position, n);
        return true;
    };
    ASSERT_TRUE(LocateWavData(source, static_cast<std::uint32_t>(bytes.size()), offset, size));
    ASSERT_GT(size, 4000u) << "some mixed output was written";
    int loud = 0;
    for (std::uint32_t i = 0; i + 1 < size; i += 2) {
        const auto lo = static_cast<std::uint8_t>(bytes[offset + i]);
        const auto hi = static_cast<std::uint8_t>(bytes[offset + i + 1]);
        const auto s = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8));
        if (std::abs(static_cast<int>(s)) > 4000) ++loud;
    }
    EXPECT_GT(loud, 1000) << "the tone's samples are in the output";
}

}  // namespace
