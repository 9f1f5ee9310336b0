/*
 * The rig is built in dependency order: name and variant tables cleared, then the environment on
 * the temporary folder, then the battle, and it is torn down in reverse. Advance moves the clock,
 * lets the battle play what is due and ends in Collect, which tells new one-shots from noted ones
 * by voice address and start time.
 */
#include "support/BattleSoundRig.h"

#include "battle/SoundCueNames.h"
#include "battle/SoundCues.h"
#include "platform/FileServices.h"
#include "platform/Random.h"
#include "platform/SoundManager.h"
#include "platform/SoundVoice.h"
#include "platform/WavWriter.h"

BattleSoundRig::BattleSoundRig(std::int32_t phase) {
    ResetSoundCueNames();
    ResetSoundCueVariants();
    folder.WriteFile("data/readme.txt", "sounds for tests\n");
    environment = std::make_unique<Environment>(nullptr);
    environment->SetFilesBaseFolder(FilePath(folder.ProgramPath(), true));
    environment->Resources().BuildIndex();
    auto fake = std::make_unique<FakeSoundDevice>();
    // Kept before the move empties fake, so that a test can still reach the device.
    device = fake.get();
    environment->UseSoundDevice(std::move(fake));
    environment->SetGameTime(1000);
    battle = std::make_unique<Battle>(phase);
    environment->SetGameTime(1000);
    ResetRandom();
    PlaceListener(Vector3{0.0f, 0.0f, 0.0f});
    PlaceCamera(Vector3{0.0f, 0.0f, 0.0f});
}

BattleSoundRig::~BattleSoundRig() {
    // Explicit resets, so that the global tables are cleared only after both the battle and the
    // environment are gone.
    battle.reset();
    environment.reset();
    ResetFileServices();
    ResetSoundCueNames();
    ResetSoundCueVariants();
}

void BattleSoundRig::AddSound(const std::string& name, std::uint32_t dataBytes) {
    // Two bytes a sample: the default 8820 bytes give 4410 samples.
    std::vector<std::int16_t> samples(dataBytes / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i & 0x3FFF);
    folder.WriteFile("data/sounds/" + name + ".wav", WavFileBytes(1, samples));
    environment->Resources().BuildIndex();
}

void BattleSoundRig::PlaceListener(const Vector3& point) {
    environment->Sound().SetListener(point, Vector3{0.0f, 1.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f});
}

void BattleSoundRig::PlaceCamera(const Vector3& point) {
    if (battle->camera != nullptr) battle->camera->eye = point;
}

void BattleSoundRig::Advance(std::uint32_t ms) {
    environment->SetGameTime(environment->GameTime() + ms);
    battle->PlayDueSoundCues();
    Collect();
}

void BattleSoundRig::Collect() {
    // A one-shot that (re)started since the last look: a voice not seen
    // before, or one that is seen again with a new start time.
    for (SoundVoice* voice : environment->Sound().Voices()) {
        // Only voices playing now are looked at, so a one-shot that starts and ends between two
        // calls is missed.
        if (!voice->Is3D() || voice->Looping() || !voice->Playing()) continue;
        const std::pair<const void*, std::uint32_t> key{voice, voice->PositionTime()};
        bool known = false;
        for (const auto& seen : seen_) known = known || seen == key;
        if (known) continue;
        seen_.push_back(key);
        played_.push_back(voice->Name());
    }
}
