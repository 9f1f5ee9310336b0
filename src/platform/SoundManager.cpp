#include "platform/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/SoundVoice.h"
#include "platform/TimeCompare.h"

// True when a belongs before b after a priority pass.
bool SoundManager::VoiceComesFirst(SoundVoice* a, SoundVoice* b) {
    if (a->Finished() != b->Finished()) return !a->Finished();
    if (a->Finished()) {
        if (a->ManagerOwned() != b->ManagerOwned()) return !a->ManagerOwned();
    } else if (a->Playing() != b->Playing()) {
        return a->Playing();
    } else if (a->Playing()) {
        return a->CachedEffectivePriority() > b->CachedEffectivePriority();
    }
    if (a->HasBuffer() != b->HasBuffer()) return a->HasBuffer();
    if (a->HasBuffer()) return TimeIsAfter(a->PositionTime(), b->PositionTime());
    return false;
}

SoundManager::SoundManager(std::unique_ptr<OsSoundDevice> device, ResourceManager& resources,
                           const SoundClock& clock)
    : device_(std::move(device)), resources_(resources), clock_(clock) {
    if (!device_) return;
    ReadVoiceLimits();
    hasListener_ = device_->HasListener();
    SetRolloff(kInitialRolloff);
    enabled_ = true;
}

SoundManager::~SoundManager() {
    std::vector<SoundVoice*> owned;
    for (SoundVoice* voice : voices_) {
        if (voice->ManagerOwned()) owned.push_back(voice);
    }
    for (const auto& [name, voice] : effectCache_) owned.push_back(voice);
    for (SoundVoice* voice : owned) delete voice;
    // What is left belongs to callers; it no longer reaches this manager.
    for (SoundVoice* voice : voices_) {
        voice->ReleaseBuffer();
        voice->manager_ = nullptr;
    }
    voices_.clear();
    pausedVoices_.clear();
    effectCache_.clear();
}

void SoundManager::ReadVoiceLimits() {
    hardwareLimit_ = 0;
    softwareLimit_ = kDefaultSoftwareLimit;
    const OsSoundCaps caps = device_->Caps();
    const std::uint32_t m = std::min(caps.maxHardware3DBuffers, caps.maxHardwareMixingBuffers);
    if (m > 7) {
        hardwareLimit_ = static_cast<std::int32_t>(std::min<std::uint32_t>(m, 0x7FFFFFFF));
        softwareLimit_ = 0;
    } else if (caps.maxHardwareMixingBuffers == 1) {
        hardwareLimit_ = 0;
        softwareLimit_ = 128;
    }
}

std::uint32_t SoundManager::GameTime() const { return clock_.GameTime(); }

std::int32_t SoundManager::VolumeToHundredthsDb(float volume) {
    if (volume >= 1.0f) return 0;
    if (!(volume > 0.0f)) return -10000;
    const double db = std::trunc(2000.0 * std::log10(static_cast<double>(volume)));
    if (db < -10000.0) return -10000;
    if (db > 0.0) return 0;
    return static_cast<std::int32_t>(db);
}

std::uint32_t SoundManager::FrequencyToHz(float scale) {
    if (scale == 1.0f) return 0;
    const double hz = std::trunc(static_cast<double>(scale) * kSampleRate);
    if (!(hz >= 100.0)) return 100;
    if (hz > 200000.0) return 200000;
    return static_cast<std::uint32_t>(hz);
}

// ---- frame update and the priority pass ----

void SoundManager::UpdateNow() {
    resortRequested_ = true;
    Update();
}

void SoundManager::Update() {
    if (voices_.empty()) return;
    const std::uint32_t now = clock_.RealTime();
    const bool pass = resortRequested_ || TimeReached(now, lastPass_ + kPassPeriodMs);
    if (pass) {
        resortRequested_ = false;
        lastPass_ = now;
    }
    const std::uint32_t game = clock_.GameTime();
    activeCount_ = 0;
    for (SoundVoice* voice : voices_) {
        voice->effectiveKnown_ = false;
        if (voice->finished_ || !voice->playing_) continue;
        if (!voice->looping_) {
            const bool ended =
                voice->HasBuffer() ? !device_->IsPlaying(voice->buffer_) : voice->ReachedEnd(game);
            if (ended) {
                voice->finished_ = true;
                voice->playing_ = false;
                voice->positionTime_ = game;
                continue;
            }
        }
        ++activeCount_;
    }
    if (pass) PriorityPass();
}

void SoundManager::PriorityPass() {
    if (effectCache_.size() > kCachePurgeThreshold) PurgeEffectCache();
    std::stable_sort(voices_.begin(), voices_.end(), VoiceComesFirst);
    // The sort puts the ended voices the manager owns last.
    const auto first = std::find_if(voices_.begin(), voices_.end(),
                                    [](const SoundVoice* v) { return v->Finished() && v->ManagerOwned(); });
    const std::vector<SoundVoice*> ended(first, voices_.end());
    voices_.erase(first, voices_.end());
    for (SoundVoice* voice : ended) delete voice;
    // While sound is off (or there is no device) voices still end and go;
    // only the buffers wait.
    if (enabled_ && device_) AllocateBuffers();
}

void SoundManager::AllocateBuffers() {
    const std::int64_t total = static_cast<std::int64_t>(hardwareLimit_) + softwareLimit_;
    std::int64_t j = static_cast<std::int64_t>(voices_.size()) - 1;
    for (std::int64_t i = 0; i <= j; ++i) {
        SoundVoice* voice = voices_[static_cast<std::size_t>(i)];
        if (voice->HasBuffer() || voice->Finished()) continue;
        if (voice->AcquireBuffer() || !voice->Playing()) continue;
        bool served = false;
        // A voice of the same sound beyond the limits hands its buffer over.
        for (std::int64_t k = j; k >= total && k > i; --k) {
            SoundVoice* other = voices_[static_cast<std::size_t>(k)];
            if (other->HasBuffer() && other->Name() == voice->Name() && voice->TakeBufferFrom(*other)) {
                served = true;
                break;
            }
        }
        // Otherwise the least deserving voices give theirs up until one can
        // be made.
        while (!served && j > i) {
            voices_[static_cast<std::size_t>(j)]->ReleaseBuffer();
            --j;
            served = voice->AcquireBuffer();
        }
    }
}

bool SoundManager::CanCreateBuffer() const {
    return enabled_ && device_ && (hardwareInUse_ < hardwareLimit_ || softwareInUse_ < softwareLimit_);
}

OsSoundBufferId SoundManager::CreateBuffer(const SoundVoice& voice, bool& hardware) {
    OsSoundBufferDesc desc;
    desc.channels = voice.Stereo() ? 2 : 1;
    desc.bytes = voice.DataSize();
    desc.positional = voice.Is3D();
    desc.volumeControl = voice.VolumeControl();
    desc.frequencyControl = voice.FrequencyControl();
    bool triedHardware = false, triedSoftware = false;
    if (hardwareInUse_ < hardwareLimit_) {
        triedHardware = true;
        desc.hardware = true;
        const OsSoundBufferId id = device_->CreateBuffer(desc);
        if (id != kNoSoundBuffer) {
            ++hardwareInUse_;
            hardware = true;
            return id;
        }
    }
    if (softwareInUse_ < softwareLimit_) {
        triedSoftware = true;
        desc.hardware = false;
        const OsSoundBufferId id = device_->CreateBuffer(desc);
        if (id != kNoSoundBuffer) {
            ++softwareInUse_;
            hardware = false;
            return id;
        }
    }
    // The limits adapt to what the device really delivers.
    if (triedHardware && hardwareInUse_ < hardwareLimit_) --hardwareLimit_;
    if (triedSoftware && softwareInUse_ < softwareLimit_) --softwareLimit_;
    return kNoSoundBuffer;
}

void SoundManager::BufferReleased(bool hardware) {
    std::int32_t& inUse = hardware ? hardwareInUse_ : softwareInUse_;
    if (inUse > 0) --inUse;
}

// ---- listener ----

void SoundManager::SetListener(const Vector3& eye, const Vector3& front, const Vector3& up) {
    listenerPosition_ = eye;
    if (!device_ || !hasListener_) return;
    device_->SetListener(OsSoundVector{eye.x, eye.y, eye.z}, OsSoundVector{front.x, front.y, front.z},
                         OsSoundVector{up.x, up.y, up.z});
}

void SoundManager::SetRolloff(float factor) {
    if (!(factor > 0.0f)) factor = 0.0f;
    if (factor > kMaxRolloff) factor = kMaxRolloff;
    if (!device_ || !hasListener_) return;
    rolloff_ = factor;
    device_->SetRolloff(factor);
}

bool SoundManager::IsAudible(float range, const Vector3& position) const {
    const std::int64_t buffers = static_cast<std::int64_t>(hardwareLimit_) + softwareLimit_;
    // Without any buffers there is no load to speak of.
    if (buffers > 0) {
        const float load = static_cast<float>(activeCount_) / static_cast<float>(buffers);
        if (load > 1.0f) range *= std::pow(kLoadBase, 1.0f - load);
    }
    const Vector3 d = position - listenerPosition_;
    return d.LengthSquared() <= range * range;
}

// ---- making voices ----

SoundVoice* SoundManager::CreateVoice(std::string_view name, bool is3D, bool looping, bool /*reserved*/,
                                      bool stereo, bool frequencyControl, bool volumeControl, bool managerOwned) {
    SoundVoice* voice =
        new SoundVoice(*this, name, is3D, looping, stereo, managerOwned, frequencyControl, volumeControl);
    voices_.push_back(voice);
    return voice;
}

void SoundManager::PlayEffect(std::string_view name, float priority, bool reserved, bool stereo,
                              float frequencyScale, float volume) {
    SoundVoice* voice =
        CreateVoice(name, false, false, reserved, stereo, frequencyScale != 1.0f, volume != 1.0f, true);
    voice->SetFrequencyScale(frequencyScale);
    voice->SetVolume(volume);
    voice->SetPriority(priority);
    voice->Play();
}

void SoundManager::PlayEffectAt(std::string_view name, float minimumDistance, float maximumDistance,
                                float priority, const Vector3& position, float frequencyScale) {
    if (!IsAudible(maximumDistance, position)) return;
    SoundVoice* found = nullptr;
    const auto [from, to] = effectCache_.equal_range(name);
    for (auto it = from; it != to; ++it) {
        SoundVoice* voice = it->second;
        if (!voice->Finished() || !(voice->FrequencyControl() || frequencyScale == 1.0f)) continue;
        found = voice;
        if (voice->HasBuffer()) break;
    }
    if (found != nullptr) {
        found->Configure3D(minimumDistance, maximumDistance, priority, position, nullptr, frequencyScale, 1.0f);
        found->Restart();
        return;
    }
    SoundVoice* voice = CreateVoice(name, true, false, false, false, frequencyScale != 1.0f, false, false);
    voice->Configure3D(minimumDistance, maximumDistance, priority, position, nullptr, frequencyScale, 1.0f);
    voice->Play();
    effectCache_.emplace(std::string(name), voice);
}

SoundVoice* SoundManager::StartVoice2D(std::string_view name, bool looping, bool reserved, bool stereo,
                                       bool frequencyControl, bool volumeControl) {
    SoundVoice* voice = CreateVoice(name, false, looping, reserved, stereo, frequencyControl, volumeControl, false);
    voice->Play();
    return voice;
}

SoundVoice* SoundManager::CreateVoice3D(std::string_view name, float minimumDistance, float maximumDistance,
                                        bool looping, bool reserved, bool stereo, bool frequencyControl,
                                        bool volumeControl, std::uint32_t startOffset) {
    SoundVoice* voice = CreateVoice(name, true, looping, reserved, stereo, frequencyControl, volumeControl, false);
    voice->SetDistances(minimumDistance, maximumDistance);
    if (startOffset != 0) voice->SetPlayPosition(startOffset);
    return voice;
}

SoundVoice* SoundManager::StartVoice3D(std::string_view name, float minimumDistance, float maximumDistance,
                                       bool looping, bool reserved, bool stereo, bool frequencyControl,
                                       bool volumeControl, std::uint32_t startOffset) {
    SoundVoice* voice = CreateVoice3D(name, minimumDistance, maximumDistance, looping, reserved, stereo,
                                      frequencyControl, volumeControl, startOffset);
    voice->Play();
    return voice;
}

// ---- pause, switches, lists ----

void SoundManager::PauseAll() {
    if (paused_) return;
    paused_ = true;
    for (SoundVoice* voice : voices_) {
        if (voice->Playing() && voice->HasBuffer()) {
            voice->Stop();
            pausedVoices_.push_back(voice);
        }
    }
}

void SoundManager::ResumeAll() {
    if (!paused_) return;
    paused_ = false;
    const std::vector<SoundVoice*> paused = std::move(pausedVoices_);
    pausedVoices_.clear();
    for (SoundVoice* voice : paused) voice->Play();
}

void SoundManager::SetEnabled(bool on) {
    if (on == enabled_ || !device_) return;
    if (!on) {
        for (SoundVoice* voice : voices_) voice->ReleaseBuffer();
    }
    enabled_ = on;
}

void SoundManager::DropLostBuffers() {
    if (!enabled_ || !device_) return;
    for (SoundVoice* voice : voices_) voice->DropIfLost();
}

void SoundManager::RemoveVoice(SoundVoice* voice) {
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
    // A voice deleted while paused or cached must not be reached again.
    pausedVoices_.erase(std::remove(pausedVoices_.begin(), pausedVoices_.end(), voice), pausedVoices_.end());
    for (auto it = effectCache_.begin(); it != effectCache_.end();) {
        it = it->second == voice ? effectCache_.erase(it) : std::next(it);
    }
}

void SoundManager::PurgeEffectCache() {
    std::vector<SoundVoice*> finished;
    for (const auto& [name, voice] : effectCache_) {
        if (voice->Finished()) finished.push_back(voice);
    }
    for (SoundVoice* voice : finished) delete voice;
}

bool SoundManager::InEffectCache(const SoundVoice* voice) const {
    for (const auto& [name, cached] : effectCache_) {
        if (cached == voice) return true;
    }
    return false;
}
