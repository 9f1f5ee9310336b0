// The Environment's sound engine: made at construction on the host's default
// sound device (none is normal), timed by the Environment's own clocks.
#include "os/OsSound.h"
#include "platform/Environment.h"
#include "platform/SoundManager.h"

namespace {

class EnvironmentSoundClock final : public SoundClock {
public:
    explicit EnvironmentSoundClock(const Environment& environment) : environment_(environment) {}
    std::uint32_t GameTime() const override { return environment_.GameTime(); }
    std::uint32_t RealTime() const override { return environment_.RealTime(); }

private:
    const Environment& environment_;
};

}  // namespace

void Environment::StartSound() {
    if (sound_) return;
    soundClock_ = std::make_unique<EnvironmentSoundClock>(*this);
    sound_ = std::make_unique<SoundManager>(OsOpenSoundDevice(), resources_, *soundClock_);
}

void Environment::UseSoundDevice(std::unique_ptr<OsSoundDevice> device) {
    sound_.reset();
    if (!soundClock_) soundClock_ = std::make_unique<EnvironmentSoundClock>(*this);
    sound_ = std::make_unique<SoundManager>(std::move(device), resources_, *soundClock_);
}

SoundManager& Environment::Sound() {
    if (!sound_) StartSound();
    return *sound_;
}
