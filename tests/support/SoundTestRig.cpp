#include "support/SoundTestRig.h"

#include <vector>

#include "platform/WavWriter.h"

SoundTestRig::SoundTestRig(bool withDevice, OsSoundCaps caps)
    : files_(FilePath(folder_.ProgramPath(), true)), resources_(files_) {
    folder_.WriteFile("data/readme.txt", "sounds for tests\n");
    resources_.BuildIndex();
    std::unique_ptr<OsSoundDevice> fake;
    if (withDevice) {
        auto made = std::make_unique<FakeSoundDevice>();
        made->caps = caps;
        device = made.get();
        fake = std::move(made);
    }
    manager_ = std::make_unique<SoundManager>(std::move(fake), resources_, clock);
}

SoundTestRig::SoundTestRig(std::unique_ptr<OsSoundDevice> realDevice)
    : files_(FilePath(folder_.ProgramPath(), true)), resources_(files_) {
    folder_.WriteFile("data/readme.txt", "sounds for tests\n");
    resources_.BuildIndex();
    manager_ = std::make_unique<SoundManager>(std::move(realDevice), resources_, clock);
}

SoundTestRig::~SoundTestRig() { manager_.reset(); }

void SoundTestRig::AddSound(const std::string& name, std::uint32_t dataBytes, bool stereo) {
    std::vector<std::int16_t> samples(dataBytes / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i & 0x7FFF);
    AddFile(name, WavFileBytes(stereo ? 2 : 1, samples));
}

void SoundTestRig::AddFile(const std::string& name, const std::string& bytes) {
    AddDataFile("sounds/" + name + ".wav", bytes);
}

void SoundTestRig::AddDataFile(const std::string& relative, const std::string& bytes) {
    folder_.WriteFile("data/" + relative, bytes);
    resources_.BuildIndex();
}

void SoundTestRig::Run(std::uint32_t ms) {
    clock.Advance(ms);
    manager_->Update();
}
