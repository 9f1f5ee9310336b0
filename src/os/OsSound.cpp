// The sound device over OpenAL: one AL buffer and one AL source for each of
// the engine's sound buffers.
//
// Falloff: the inverse-distance model clamped to the buffer's distances (full
// volume up to the minimum distance, then minimum / (minimum + rolloff x
// (d - minimum))), and a positional buffer farther from the listener than its
// maximum distance is muted here, by its gain; the mute is worked out again
// whenever the buffer or the listener moves. Buffers that are not positional
// play relative to the listener, at its place, without falloff.
//
// The game's axes and OpenAL's are both right-handed, and the listener's
// orientation is given as its own front and up vectors, so positions and
// directions go to OpenAL unchanged.
#include "os/OsSound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr ALsizei kSampleRate = 44100;
// Distances until a buffer is given its own (the usual defaults of a 3D
// sound buffer).
constexpr float kDefaultMinimumDistance = 1.0f;
constexpr float kDefaultMaximumDistance = 1.0e9f;

class OpenAlSoundDevice final : public OsSoundDevice {
public:
    OpenAlSoundDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        Use();
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        const ALfloat orientation[6] = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
        alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alListenerfv(AL_ORIENTATION, orientation);
    }

    ~OpenAlSoundDevice() override {
        Use();
        for (auto& [id, b] : buffers_) Delete(b);
        buffers_.clear();
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    OsSoundCaps Caps() override {
        // Every buffer is mixed by the library: no hardware mixing.
        return OsSoundCaps{};
    }

    bool HasListener() override { return true; }

    void SetListener(const OsSoundVector& position, const OsSoundVector& front, const OsSoundVector& up) override {
        Use();
        listener_ = position;
        const ALfloat orientation[6] = {front.x, front.y, front.z, up.x, up.y, up.z};
        alListener3f(AL_POSITION, position.x, position.y, position.z);
        alListenerfv(AL_ORIENTATION, orientation);
        for (auto& [id, b] : buffers_) {
            if (b.desc.positional) ApplyGain(b);
        }
    }

    void SetRolloff(float factor) override {
        Use();
        rolloff_ = factor;
        for (auto& [id, b] : buffers_) {
            if (b.desc.positional) alSourcef(b.source, AL_ROLLOFF_FACTOR, rolloff_);
        }
    }

    OsSoundBufferId CreateBuffer(const OsSoundBufferDesc& desc) override {
        if (desc.channels != 1 && desc.channels != 2) return kNoSoundBuffer;
        Use();
        alGetError();
        Buffer b;
        b.desc = desc;
        alGenSources(1, &b.source);
        if (alGetError() != AL_NO_ERROR) return kNoSoundBuffer;
        alGenBuffers(1, &b.buffer);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &b.source);
            return kNoSoundBuffer;
        }
        if (desc.positional) {
            alSourcei(b.source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcef(b.source, AL_ROLLOFF_FACTOR, rolloff_);
            alSourcef(b.source, AL_REFERENCE_DISTANCE, kDefaultMinimumDistance);
            alSourcef(b.source, AL_MAX_DISTANCE, kDefaultMaximumDistance);
            b.maximumDistance = kDefaultMaximumDistance;
        } else {
            alSourcei(b.source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(b.source, AL_ROLLOFF_FACTOR, 0.0f);
        }
        alSource3f(b.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(b.source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        if (alGetError() != AL_NO_ERROR) {
            Delete(b);
            return kNoSoundBuffer;
        }
        const OsSoundBufferId id = nextId_++;
        if (nextId_ == kNoSoundBuffer) nextId_ = 1;
        auto [it, inserted] = buffers_.emplace(id, b);
        if (!inserted) {
            Delete(b);
            return kNoSoundBuffer;
        }
        ApplyGain(it->second);
        return id;
    }

    void ReleaseBuffer(OsSoundBufferId id) override {
        const auto it = buffers_.find(id);
        if (it == buffers_.end()) return;
        Use();
        Delete(it->second);
        buffers_.erase(it);
    }

    bool FillBuffer(OsSoundBufferId id, const void* bytes, std::uint32_t n) override {
        Buffer* b = Find(id);
        if (b == nullptr) return false;
        Use();
        alGetError();
        alSourceStop(b->source);
        alSourcei(b->source, AL_BUFFER, 0);
        const std::uint32_t block = b->desc.channels * 2;
        if (n > b->desc.bytes) n = b->desc.bytes;
        n -= n % block;
        // An empty sound plays as a source without samples, which ends at once.
        if (n == 0) return true;
        const ALenum format = b->desc.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(b->buffer, format, bytes, static_cast<ALsizei>(n), kSampleRate);
        alSourcei(b->source, AL_BUFFER, static_cast<ALint>(b->buffer));
        b->pendingOffset = 0;
        return alGetError() == AL_NO_ERROR;
    }

    void Play(OsSoundBufferId id, bool looping) override {
        Buffer* b = Find(id);
        if (b == nullptr) return;
        Use();
        alSourcei(b->source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        const ALint state = State(*b);
        if (state != AL_PAUSED && b->pendingOffset != 0) {
            // A source that starts afresh starts at the position asked for.
            alSourcePlay(b->source);
            alSourcei(b->source, AL_BYTE_OFFSET, static_cast<ALint>(b->pendingOffset));
        } else {
            alSourcePlay(b->source);
        }
        b->pendingOffset = 0;
    }

    void Stop(OsSoundBufferId id) override {
        Buffer* b = Find(id);
        if (b == nullptr) return;
        Use();
        if (State(*b) == AL_PLAYING) alSourcePause(b->source);
    }

    bool IsPlaying(OsSoundBufferId id) override {
        Buffer* b = Find(id);
        if (b == nullptr) return false;
        Use();
        return State(*b) == AL_PLAYING;
    }

    std::uint32_t Position(OsSoundBufferId id) override {
        Buffer* b = Find(id);
        if (b == nullptr) return 0;
        Use();
        const ALint state = State(*b);
        if (state != AL_PLAYING && state != AL_PAUSED) return b->pendingOffset;
        ALint offset = 0;
        alGetSourcei(b->source, AL_BYTE_OFFSET, &offset);
        return offset > 0 ? static_cast<std::uint32_t>(offset) : 0;
    }

    void SetPosition(OsSoundBufferId id, std::uint32_t bytes) override {
        Buffer* b = Find(id);
        if (b == nullptr) return;
        Use();
        const std::uint32_t block = b->desc.channels * 2;
        bytes -= bytes % block;
        ALint size = 0;
        alGetBufferi(b->buffer, AL_SIZE, &size);
        if (size <= 0 || bytes >= static_cast<std::uint32_t>(size)) bytes = 0;
        const ALint state = State(*b);
        if (state == AL_PLAYING || state == AL_PAUSED) {
            alSourcei(b->source, AL_BYTE_OFFSET, static_cast<ALint>(bytes));
            b->pendingOffset = 0;
        } else {
            // Ended or never started: the position takes effect when it plays.
            b->pendingOffset = bytes;
        }
    }

    void SetVolume(OsSoundBufferId id, std::int32_t hundredthsDb) override {
        Buffer* b = Find(id);
        if (b == nullptr) return;
        Use();
        b->gain = hundredthsDb <= -10000 ? 0.0f : std::pow(10.0f, static_cast<float>(hundredthsDb) / 2000.0f);
        if (b->gain > 1.0f) b->gain = 1.0f;
        ApplyGain(*b);
    }

    void SetFrequency(OsSoundBufferId id, std::uint32_t hz) override {
        Buffer* b = Find(id);
        if (b == nullptr) return;
        Use();
        const float pitch = hz == 0 ? 1.0f : static_cast<float>(hz) / static_cast<float>(kSampleRate);
        alSourcef(b->source, AL_PITCH, pitch);
    }

    void Set3DPosition(OsSoundBufferId id, const OsSoundVector& position, const OsSoundVector& velocity) override {
        Buffer* b = Find(id);
        if (b == nullptr || !b->desc.positional) return;
        Use();
        b->position = position;
        alSource3f(b->source, AL_POSITION, position.x, position.y, position.z);
        alSource3f(b->source, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
        ApplyGain(*b);
    }

    void SetDistances(OsSoundBufferId id, float minimum, float maximum) override {
        Buffer* b = Find(id);
        if (b == nullptr || !b->desc.positional) return;
        Use();
        if (!(minimum > 0.0f)) minimum = kDefaultMinimumDistance;
        if (!(maximum >= minimum)) maximum = minimum;
        b->maximumDistance = maximum;
        alSourcef(b->source, AL_REFERENCE_DISTANCE, minimum);
        alSourcef(b->source, AL_MAX_DISTANCE, maximum);
        ApplyGain(*b);
    }

    bool IsLost(OsSoundBufferId id) override {
        if (Find(id) == nullptr) return false;
        if (alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_FALSE) return false;
        ALCint connected = 1;
        alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
        return connected == 0;
    }

private:
    struct Buffer {
        OsSoundBufferDesc desc;
        ALuint source = 0;
        ALuint buffer = 0;
        float gain = 1.0f;
        float maximumDistance = kDefaultMaximumDistance;
        OsSoundVector position;
        std::uint32_t pendingOffset = 0;
    };

    void Use() {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    Buffer* Find(OsSoundBufferId id) {
        const auto it = buffers_.find(id);
        return it == buffers_.end() ? nullptr : &it->second;
    }

    static ALint State(const Buffer& b) {
        ALint state = AL_INITIAL;
        alGetSourcei(b.source, AL_SOURCE_STATE, &state);
        return state;
    }

    void ApplyGain(Buffer& b) {
        float gain = b.gain;
        if (b.desc.positional) {
            const float dx = b.position.x - listener_.x;
            const float dy = b.position.y - listener_.y;
            const float dz = b.position.z - listener_.z;
            const double d2 = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy + static_cast<double>(dz) * dz;
            const double m = b.maximumDistance;
            if (!(d2 <= m * m)) gain = 0.0f;
        }
        alSourcef(b.source, AL_GAIN, gain);
    }

    static void Delete(Buffer& b) {
        alSourceStop(b.source);
        alSourcei(b.source, AL_BUFFER, 0);
        alDeleteSources(1, &b.source);
        alDeleteBuffers(1, &b.buffer);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::map<OsSoundBufferId, Buffer> buffers_;
    OsSoundBufferId nextId_ = 1;
    OsSoundVector listener_;
    float rolloff_ = 1.0f;
};

}  // namespace

std::unique_ptr<OsSoundDevice> OsOpenSoundDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) return nullptr;
    const ALCint attributes[] = {ALC_FREQUENCY, kSampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    if (alcMakeContextCurrent(context) == ALC_FALSE) {
        alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlSoundDevice>(device, context);
}
