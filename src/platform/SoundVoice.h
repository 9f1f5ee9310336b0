#pragma once
// One sound being played: a 2D voice (music, interface sounds) or a 3D voice
// placed in the world. A voice may or may not hold one of the device's sound
// buffers; the SoundManager hands the buffers out to the most deserving voices
// at each priority pass. A voice without a buffer runs on silently on the game
// clock, so that it resumes at the right place when it gets one.
//
// Voices are made by the SoundManager. A voice the manager owns (2D one-shots,
// cached 3D one-shots) is deleted by the manager; every other one belongs to
// the code that asked for it, which deletes it before the manager goes.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Vector3.h"
#include "os/OsSound.h"
#include "platform/WavReader.h"

class SoundManager;

class SoundVoice {
public:
    // Base priority of a voice whose priority was never set.
    static constexpr float kUnsetPriority = 1e24f;
    static constexpr float kFarAway = 1e24f;

    // Not playing, no buffer. Looks the sound up to learn the size of its
    // samples, so that a one-shot without a buffer still ends on time.
    SoundVoice(SoundManager& manager, std::string_view name, bool is3D, bool looping, bool stereo,
               bool managerOwned, bool frequencyControl, bool volumeControl);
    // Gives the buffer back and leaves the manager's lists.
    ~SoundVoice();
    SoundVoice(const SoundVoice&) = delete;
    SoundVoice& operator=(const SoundVoice&) = delete;

    // Starts (or resumes after Stop) playing; from the start again once it
    // finished. Nothing when it plays already.
    void Play();
    // Plays from the start, sending every setting to the buffer.
    void Restart();
    // Stops; the position is kept for the next Play.
    void Stop();

    // Linear volume 0 to 1; only with volume control.
    void SetVolume(float volume);
    // Playback speed (1 normal); only with frequency control, above 0.
    void SetFrequencyScale(float scale);
    // 3D distances in metres, sent when the buffer next starts.
    void SetDistances(float minimum, float maximum);
    void SetPosition(const Vector3& position);
    void SetPositionAndVelocity(const Vector3& position, const Vector3& velocity);
    void SetPriority(float priority) { priority_ = priority; }
    // Distances, priority, position (and velocity when given), speed and
    // volume of a 3D one-shot about to be (re)started.
    void Configure3D(float minimum, float maximum, float priority, const Vector3& position,
                     const Vector3* velocity, float frequencyScale, float volume);

    // The priority the priority pass sorts by: the base priority, falling
    // with distance for a 3D voice, raised when it holds a buffer.
    float EffectivePriority() const;

    // Buffer hand-over (the priority pass). AcquireBuffer: true when the
    // voice now holds a buffer, or ended (missing or empty sound).
    bool AcquireBuffer();
    // Takes the buffer of another voice of the same sound; false when the
    // two cannot share it.
    bool TakeBufferFrom(SoundVoice& other);
    // Gives the buffer back; the voice plays on silently.
    void ReleaseBuffer();
    // Stops a playing buffer and records where it stood.
    void SaveState();
    // Releases a buffer whose samples the device lost.
    void DropIfLost();

    // State.
    const std::string& Name() const { return name_; }
    bool Is3D() const { return is3D_; }
    bool Looping() const { return looping_; }
    bool Stereo() const { return stereo_; }
    bool Streamed() const { return streamed_; }
    bool Playing() const { return playing_; }
    bool Finished() const { return finished_; }
    bool ManagerOwned() const { return managerOwned_; }
    bool HasBuffer() const { return buffer_ != kNoSoundBuffer; }
    bool HardwareBuffer() const { return hardware_; }
    bool FrequencyControl() const { return frequencyControl_; }
    bool VolumeControl() const { return volumeControl_; }
    OsSoundBufferId Buffer() const { return buffer_; }
    float Priority() const { return priority_; }
    float Volume() const { return volume_; }
    float FrequencyScale() const { return frequencyScale_; }
    float MinimumDistance() const { return minimumDistance_; }
    float MaximumDistance() const { return maximumDistance_; }
    const Vector3& Position() const { return position_; }
    const Vector3& Velocity() const { return velocity_; }
    std::uint32_t PlayPosition() const { return playPosition_; }
    std::uint32_t PositionTime() const { return positionTime_; }
    // Bytes of sample data; 0 for a missing sound.
    std::uint32_t DataSize() const { return dataSize_; }
    bool SoundMissing() const { return soundMissing_; }
    // 88,200 mono, 176,400 stereo.
    std::uint32_t BytesPerSecond() const;
    // Where playback stands by the game clock, in bytes (even): wrapped for
    // a loop, at most the last sample for a one-shot.
    std::uint32_t ElapsedPosition() const;

    // Play position for a voice that has not started (a start offset).
    void SetPlayPosition(std::uint32_t bytes) { playPosition_ = bytes; }

private:
    friend class SoundManager;

    // Sends the settings (with apply) and starts the buffer. After a
    // hand-over every setting the buffer can take is sent, since the buffer
    // still carries its former voice's.
    void StartBuffer(bool apply, bool handedOver = false);
    // Reads the whole sample data into the buffer.
    void FillBuffer();
    // A playing one-shot without a buffer has reached its end by the game clock.
    bool ReachedEnd(std::uint32_t gameTime) const;
    // The per-pass cache of EffectivePriority.
    float CachedEffectivePriority();
    std::uint32_t GameTime() const;
    OsSoundDevice* Device() const;

    SoundManager* manager_;
    bool looping_;
    bool streamed_ = false;
    bool playing_ = false;
    bool finished_ = false;
    bool managerOwned_;
    bool is3D_;
    bool stereo_;
    bool hardware_ = false;
    bool frequencyControl_;
    bool volumeControl_;
    float priority_ = kUnsetPriority;
    float effectivePriority_ = -1.0f;
    bool effectiveKnown_ = false;
    std::uint32_t playPosition_ = 0;
    std::uint32_t positionTime_ = 0;
    float volume_ = 1.0f;
    float frequencyScale_ = 1.0f;
    float minimumDistance_ = 1.0f;
    float maximumDistance_ = 1.0e9f;
    OsSoundBufferId buffer_ = kNoSoundBuffer;
    // The controls the held buffer was made with (it may come from another voice).
    bool bufferFrequencyControl_ = false;
    bool bufferVolumeControl_ = false;
    Vector3 position_{kFarAway, kFarAway, kFarAway};
    Vector3 velocity_{0.0f, 0.0f, 0.0f};
    std::string name_;
    WavReader reader_;
    std::uint32_t dataSize_ = 0;
    bool soundMissing_ = false;
};
