#pragma once
// A sound manager on a fake device (or none), with its own data folder of WAV
// sounds and hand-driven game and real clocks.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/FileServices.h"
#include "platform/ResourceManager.h"
#include "platform/SoundManager.h"
#include "support/FakeSoundDevice.h"
#include "support/TempBaseFolder.h"

class ManualSoundClock final : public SoundClock {
public:
    std::uint32_t GameTime() const override { return game; }
    std::uint32_t RealTime() const override { return real; }
    // Real time moves on; the game clock too while it runs.
    void Advance(std::uint32_t ms) {
        real += ms;
        if (running) game += ms;
    }
    std::uint32_t game = 1000;
    std::uint32_t real = 5000;
    bool running = true;
};

class SoundTestRig {
public:
    // With a fake device reporting the given capabilities, or without any
    // device.
    explicit SoundTestRig(bool withDevice = true, OsSoundCaps caps = OsSoundCaps{});
    // On the given device (a real one, say); device stays null.
    explicit SoundTestRig(std::unique_ptr<OsSoundDevice> realDevice);
    ~SoundTestRig();

    // Writes data/<name>.wav with the given count of sample bytes (even; a
    // ramp, so positions can be told apart) and indexes the data folder again.
    void AddSound(const std::string& name, std::uint32_t dataBytes, bool stereo = false);
    // Writes data/<name>.wav with exactly these bytes.
    void AddFile(const std::string& name, const std::string& bytes);
    // Writes data/<relative> (any file, an archive say) and indexes again.
    void AddDataFile(const std::string& relative, const std::string& bytes);

    SoundManager& manager() { return *manager_; }
    // Null without a device.
    FakeSoundDevice* device = nullptr;
    ManualSoundClock clock;

    // Advances both clocks and updates the manager.
    void Run(std::uint32_t ms);

private:
    TempBaseFolder folder_;
    FileServices files_;
    ResourceManager resources_;
    std::unique_ptr<SoundManager> manager_;
};
