#include "platform/SoundVoice.h"

#include <cmath>
#include <vector>

#include "platform/SoundManager.h"
#include "platform/TimeCompare.h"

SoundVoice::SoundVoice(SoundManager& manager, std::string_view name, bool is3D, bool looping, bool stereo,
                       bool managerOwned, bool frequencyControl, bool volumeControl)
    : manager_(&manager),
      looping_(looping),
      managerOwned_(managerOwned),
      is3D_(is3D),
      stereo_(stereo),
      frequencyControl_(frequencyControl),
      volumeControl_(volumeControl),
      name_(name) {
    // The length of the sound is known from the start: a one-shot that never
    // gets a buffer ends when its time is up, with or without a device.
    WavReader reader;
    if (reader.Open(manager.Resources(), name_)) {
        dataSize_ = reader.DataSize();
    } else {
        soundMissing_ = true;
    }
}

SoundVoice::~SoundVoice() {
    ReleaseBuffer();
    if (manager_ != nullptr) manager_->RemoveVoice(this);
    reader_.Close();
}

std::uint32_t SoundVoice::GameTime() const { return manager_ != nullptr ? manager_->GameTime() : 0; }

OsSoundDevice* SoundVoice::Device() const { return manager_ != nullptr ? manager_->Device() : nullptr; }

std::uint32_t SoundVoice::BytesPerSecond() const {
    return (stereo_ ? 4u : 2u) * SoundManager::kSampleRate;
}

std::uint32_t SoundVoice::ElapsedPosition() const {
    const std::uint32_t size = dataSize_;
    if (size == 0) return 0;
    std::uint64_t e = playPosition_;
    // Only a playing voice moves on with the clock; a stopped one stands at
    // its play position (a start offset, or where it was stopped).
    if (playing_) {
        const std::int32_t passed = TimeDifference(GameTime(), positionTime_);
        if (passed > 0) e += static_cast<std::uint64_t>(passed) * BytesPerSecond() / 1000u;
    }
    if (looping_) {
        e %= size;
    } else if (e > size - 1u) {
        e = size - 1u;
    }
    return static_cast<std::uint32_t>(e) & ~1u;
}

bool SoundVoice::ReachedEnd(std::uint32_t gameTime) const {
    if (soundMissing_) return true;
    const std::uint32_t size = dataSize_;
    const std::uint64_t left = size - (playPosition_ < size ? playPosition_ : size);
    const std::uint64_t ms = left * 1000u / BytesPerSecond();
    return TimeReached(gameTime, positionTime_ + static_cast<std::uint32_t>(ms));
}

void SoundVoice::Play() {
    if (playing_) return;
    playing_ = true;
    if (manager_ != nullptr) manager_->RequestResort();
    if (HasBuffer()) {
        if (finished_) {
            Device()->SetPosition(buffer_, 0);
            finished_ = false;
        }
        StartBuffer(false);
    } else {
        if (finished_) {
            playPosition_ = 0;
            finished_ = false;
        }
        positionTime_ = GameTime();
    }
}

void SoundVoice::Restart() {
    if (manager_ != nullptr) manager_->RequestResort();
    finished_ = false;
    playing_ = true;
    if (HasBuffer()) {
        Device()->SetPosition(buffer_, 0);
        StartBuffer(true);
    } else {
        playPosition_ = 0;
        positionTime_ = GameTime();
    }
}

void SoundVoice::Stop() {
    if (!playing_) return;
    if (HasBuffer()) {
        playing_ = false;
        Device()->Stop(buffer_);
        return;
    }
    // Without a buffer the clock is the only record of where it stands.
    playPosition_ = ElapsedPosition();
    positionTime_ = GameTime();
    playing_ = false;
}

void SoundVoice::SetVolume(float volume) {
    if (!(volume > 0.0f)) volume = 0.0f;
    if (volume > 1.0f) volume = 1.0f;
    if (volume == volume_ || !volumeControl_) return;
    volume_ = volume;
    if (HasBuffer()) Device()->SetVolume(buffer_, SoundManager::VolumeToHundredthsDb(volume_));
}

void SoundVoice::SetFrequencyScale(float scale) {
    if (!frequencyControl_ || !(scale > 0.0f) || scale == frequencyScale_) return;
    frequencyScale_ = scale;
    if (HasBuffer()) Device()->SetFrequency(buffer_, SoundManager::FrequencyToHz(frequencyScale_));
}

void SoundVoice::SetDistances(float minimum, float maximum) {
    minimumDistance_ = minimum;
    maximumDistance_ = maximum;
}

namespace {
OsSoundVector ToDevice(const Vector3& v) { return OsSoundVector{v.x, v.y, v.z}; }
}  // namespace

void SoundVoice::SetPosition(const Vector3& position) {
    if (position == position_) return;
    position_ = position;
    if (HasBuffer() && is3D_) Device()->Set3DPosition(buffer_, ToDevice(position_), ToDevice(velocity_));
}

void SoundVoice::SetPositionAndVelocity(const Vector3& position, const Vector3& velocity) {
    if (position == position_ && velocity == velocity_) return;
    position_ = position;
    velocity_ = velocity;
    if (HasBuffer() && is3D_) Device()->Set3DPosition(buffer_, ToDevice(position_), ToDevice(velocity_));
}

void SoundVoice::Configure3D(float minimum, float maximum, float priority, const Vector3& position,
                             const Vector3* velocity, float frequencyScale, float volume) {
    minimumDistance_ = minimum;
    maximumDistance_ = maximum;
    priority_ = priority;
    if (velocity != nullptr) {
        SetPositionAndVelocity(position, *velocity);
    } else {
        SetPosition(position);
    }
    // Always handed on, 1 included: a reused voice must not keep the speed or
    // volume of its previous use.
    SetFrequencyScale(frequencyScale);
    SetVolume(volume);
}

float SoundVoice::EffectivePriority() const {
    if (!is3D_) return priority_;
    const Vector3 listener = manager_ != nullptr ? manager_->ListenerPosition() : Vector3(0.0f, 0.0f, 0.0f);
    const double dx = static_cast<double>(position_.x) - listener.x;
    const double dy = static_cast<double>(position_.y) - listener.y;
    const double dz = static_cast<double>(position_.z) - listener.z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(d < maximumDistance_)) return 0.0f;
    float p = priority_;
    if (d > minimumDistance_) {
        const float f = static_cast<float>((d - maximumDistance_) / (minimumDistance_ - maximumDistance_));
        p *= f * f;
    }
    if (HasBuffer()) p *= SoundManager::kHeldBufferBonus;
    return p;
}

float SoundVoice::CachedEffectivePriority() {
    if (!effectiveKnown_) {
        effectivePriority_ = EffectivePriority();
        effectiveKnown_ = true;
    }
    return effectivePriority_;
}

bool SoundVoice::AcquireBuffer() {
    if (manager_ == nullptr || !manager_->CanCreateBuffer()) return false;
    if (!reader_.Open(manager_->Resources(), name_)) {
        soundMissing_ = true;
        finished_ = true;
        playing_ = false;
        return true;
    }
    soundMissing_ = false;
    dataSize_ = reader_.DataSize();
    const std::uint32_t e = ElapsedPosition();
    if (playing_ && e >= dataSize_) {
        // Only an empty sound gets here: nothing to play.
        reader_.Close();
        finished_ = true;
        playing_ = false;
        positionTime_ = GameTime();
        return true;
    }
    bool hardware = false;
    const OsSoundBufferId id = manager_->CreateBuffer(*this, hardware);
    if (id == kNoSoundBuffer) {
        reader_.Close();
        return false;
    }
    buffer_ = id;
    hardware_ = hardware;
    bufferFrequencyControl_ = frequencyControl_;
    bufferVolumeControl_ = volumeControl_;
    FillBuffer();
    // The samples now live in the buffer.
    reader_.Close();
    if (e != 0) Device()->SetPosition(buffer_, e);
    if (playing_) StartBuffer(true);
    return true;
}

void SoundVoice::FillBuffer() {
    std::vector<std::uint8_t> bytes(reader_.DataSize());
    reader_.Seek(0);
    const std::uint32_t n = bytes.empty() ? 0 : reader_.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Device()->FillBuffer(buffer_, bytes.data(), n);
}

bool SoundVoice::TakeBufferFrom(SoundVoice& other) {
    if (&other == this || HasBuffer() || !other.HasBuffer()) return false;
    if (streamed_ || other.streamed_ || is3D_ != other.is3D_) return false;
    // The buffer's samples are laid out for its channel count.
    if (stereo_ != other.stereo_) return false;
    if ((frequencyControl_ && !other.bufferFrequencyControl_) || (volumeControl_ && !other.bufferVolumeControl_)) {
        return false;
    }
    other.SaveState();
    buffer_ = other.buffer_;
    hardware_ = other.hardware_;
    bufferFrequencyControl_ = other.bufferFrequencyControl_;
    bufferVolumeControl_ = other.bufferVolumeControl_;
    dataSize_ = other.dataSize_;
    soundMissing_ = false;
    other.buffer_ = kNoSoundBuffer;
    other.hardware_ = false;
    Device()->SetPosition(buffer_, ElapsedPosition());
    StartBuffer(true, true);
    return true;
}

void SoundVoice::SaveState() {
    if (!HasBuffer()) return;
    OsSoundDevice* device = Device();
    if (playing_) {
        device->Stop(buffer_);
        positionTime_ = GameTime();
    }
    playPosition_ = device->Position(buffer_);
}

void SoundVoice::ReleaseBuffer() {
    if (!HasBuffer()) return;
    SaveState();
    Device()->ReleaseBuffer(buffer_);
    buffer_ = kNoSoundBuffer;
    manager_->BufferReleased(hardware_);
    hardware_ = false;
}

void SoundVoice::DropIfLost() {
    if (HasBuffer() && Device()->IsLost(buffer_)) ReleaseBuffer();
}

void SoundVoice::StartBuffer(bool apply, bool handedOver) {
    OsSoundDevice* device = Device();
    if (apply) {
        if (volume_ < 1.0f || (handedOver && bufferVolumeControl_)) {
            device->SetVolume(buffer_, SoundManager::VolumeToHundredthsDb(volume_));
        }
        if (frequencyScale_ != 1.0f || (handedOver && bufferFrequencyControl_)) {
            device->SetFrequency(buffer_, SoundManager::FrequencyToHz(frequencyScale_));
        }
        if (is3D_) {
            device->Set3DPosition(buffer_, ToDevice(position_), ToDevice(velocity_));
            device->SetDistances(buffer_, minimumDistance_, maximumDistance_);
        }
    }
    device->Play(buffer_, looping_);
}
