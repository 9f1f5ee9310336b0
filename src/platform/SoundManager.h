#pragma once
// The sound engine: every live SoundVoice, the device's limited set of sound
// buffers, and the listener. Any number of voices may exist; every 250 ms (or
// when asked) a priority pass sorts them and gives the buffers to the voices
// that deserve them most, by a priority that falls off with distance from the
// listener. The rest run on silently by the game clock. 2D one-shots delete
// themselves when they end; 3D one-shots are recycled from a cache of
// finished voices of the same sound.
//
// Every sound plays as 16-bit PCM at 44,100 Hz. With no device the manager
// runs without sound: voices are made, run and end as usual.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Vector3.h"
#include "os/OsSound.h"

class ResourceManager;
class SoundVoice;

// The two clocks the engine runs on (the Environment's, in the program).
class SoundClock {
public:
    virtual ~SoundClock() = default;
    // The game clock: voices without a buffer advance by it.
    virtual std::uint32_t GameTime() const = 0;
    // The real time of the frame: the priority passes are timed by it.
    virtual std::uint32_t RealTime() const = 0;
};

class SoundManager {
public:
    static constexpr std::uint32_t kPassPeriodMs = 250;
    static constexpr std::size_t kCachePurgeThreshold = 200;
    // Effective-priority factor of a 3D voice that holds a buffer.
    static constexpr float kHeldBufferBonus = 1.6f;
    static constexpr float kLoadBase = 4.0f;
    static constexpr float kMaxRolloff = 10.0f;
    static constexpr float kInitialRolloff = 0.3f;
    static constexpr std::uint32_t kSampleRate = 44100;
    static constexpr std::int32_t kDefaultSoftwareLimit = 32;

    // Sounds are opened through resources; times come from clock. Both must
    // outlive the manager. A null device is normal: sound then stays off.
    SoundManager(std::unique_ptr<OsSoundDevice> device, ResourceManager& resources, const SoundClock& clock);
    // Deletes the voices the manager owns and releases every buffer.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Once per frame: ends the one-shots whose end has come and, when due,
    // runs the priority pass.
    void Update();
    // Update with the priority pass forced.
    void UpdateNow();

    // The listener follows a camera: its eye, the way it looks and its up
    // (a camera's eye, direction and up vectors).
    void SetListener(const Vector3& eye, const Vector3& front, const Vector3& up);
    // Clamped to 0..10.
    void SetRolloff(float factor);
    // Whether a sound of the given range at the position could be heard; the
    // range shrinks while more voices play than there are buffers.
    bool IsAudible(float range, const Vector3& position) const;

    // A 2D one-shot the manager deletes when it has ended. reserved has no effect.
    void PlayEffect(std::string_view name, float priority, bool reserved, bool stereo, float frequencyScale,
                    float volume);
    // A 3D one-shot, reusing a finished cached voice of the same sound.
    void PlayEffectAt(std::string_view name, float minimumDistance, float maximumDistance, float priority,
                      const Vector3& position, float frequencyScale);
    // Caller-owned voices. reserved has no effect.
    SoundVoice* StartVoice2D(std::string_view name, bool looping, bool reserved, bool stereo, bool frequencyControl,
                             bool volumeControl);
    // Not playing; a start offset (bytes) becomes its play position.
    SoundVoice* CreateVoice3D(std::string_view name, float minimumDistance, float maximumDistance, bool looping,
                              bool reserved, bool stereo, bool frequencyControl, bool volumeControl,
                              std::uint32_t startOffset);
    SoundVoice* StartVoice3D(std::string_view name, float minimumDistance, float maximumDistance, bool looping,
                             bool reserved, bool stereo, bool frequencyControl, bool volumeControl,
                             std::uint32_t startOffset);
    // A new voice, appended to the voices.
    SoundVoice* CreateVoice(std::string_view name, bool is3D, bool looping, bool reserved, bool stereo,
                            bool frequencyControl, bool volumeControl, bool managerOwned);

    // Stops every voice that plays with a buffer, until ResumeAll.
    void PauseAll();
    void ResumeAll();
    // Sound on or off (needs a device); off releases every buffer, and the
    // voices run on silently.
    void SetEnabled(bool on);
    // After the program was in the background: buffers whose samples were
    // lost are released (and made again by later passes).
    void DropLostBuffers();
    // Takes a voice out of every list of the manager (its destructor does).
    void RemoveVoice(SoundVoice* voice);
    // Deletes every finished voice of the effect cache.
    void PurgeEffectCache();
    void RequestResort() { resortRequested_ = true; }

    // Conversions of the values sent to the device.
    // Linear volume to hundredths of a decibel: 0 at 1 or more, -10000 at 0
    // or less, else 2000 x log10(v) truncated, within -10000..0.
    static std::int32_t VolumeToHundredthsDb(float volume);
    // Frequency scale to Hz: 0 (the buffer's own rate) for exactly 1, else
    // scale x 44,100 truncated, within the 100..200,000 Hz a buffer takes.
    static std::uint32_t FrequencyToHz(float scale);

    // State.
    bool HasDevice() const { return device_ != nullptr; }
    bool HasListener() const { return hasListener_; }
    bool Enabled() const { return enabled_; }
    bool Paused() const { return paused_; }
    std::int32_t HardwareLimit() const { return hardwareLimit_; }
    std::int32_t SoftwareLimit() const { return softwareLimit_; }
    std::int32_t HardwareInUse() const { return hardwareInUse_; }
    std::int32_t SoftwareInUse() const { return softwareInUse_; }
    std::int32_t ActiveCount() const { return activeCount_; }
    float Rolloff() const { return rolloff_; }
    const std::vector<SoundVoice*>& Voices() const { return voices_; }
    const std::vector<SoundVoice*>& PausedVoices() const { return pausedVoices_; }
    std::size_t EffectCacheSize() const { return effectCache_.size(); }
    bool InEffectCache(const SoundVoice* voice) const;
    const Vector3& ListenerPosition() const { return listenerPosition_; }
    std::uint32_t GameTime() const;
    ResourceManager& Resources() const { return resources_; }
    OsSoundDevice* Device() const { return device_.get(); }

private:
    friend class SoundVoice;

    // The hardware and software buffer limits from the device's capabilities.
    void ReadVoiceLimits();
    bool CanCreateBuffer() const;
    // A buffer for the voice's sound: hardware while the hardware limit
    // allows, else software. A kind that fails has its limit lowered by one.
    OsSoundBufferId CreateBuffer(const SoundVoice& voice, bool& hardware);
    void BufferReleased(bool hardware);
    // Priority pass: sorting, deleting ended manager-owned voices, buffers.
    void PriorityPass();
    void AllocateBuffers();
    // The order of the priority pass: true when a belongs before b.
    static bool VoiceComesFirst(SoundVoice* a, SoundVoice* b);

    std::unique_ptr<OsSoundDevice> device_;
    ResourceManager& resources_;
    const SoundClock& clock_;
    bool hasListener_ = false;
    std::int32_t hardwareLimit_ = 0;
    std::int32_t softwareLimit_ = 0;
    std::int32_t hardwareInUse_ = 0;
    std::int32_t softwareInUse_ = 0;
    std::int32_t activeCount_ = 0;
    std::uint32_t lastPass_ = 0;
    bool resortRequested_ = false;
    bool paused_ = false;
    bool enabled_ = false;
    float rolloff_ = kInitialRolloff;
    std::vector<SoundVoice*> voices_;
    std::vector<SoundVoice*> pausedVoices_;
    std::multimap<std::string, SoundVoice*, std::less<>> effectCache_;
    Vector3 listenerPosition_{0.0f, 0.0f, 0.0f};
};
