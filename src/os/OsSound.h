#pragma once
// The sound device as the sound engine (platform/SoundManager.h) sees it: a
// listener and a set of sound buffers, each holding one sound's 16-bit PCM
// samples at 44,100 Hz and playing them once or in a loop, in 2D or placed in
// the world. Positions, directions and velocities are in the game's own
// right-handed axes; the device turns them into whatever its library wants.
//
// Volumes are given in hundredths of a decibel (0 full, -10000 silent) and
// frequencies in Hz (0: the buffer's own 44,100 Hz), the units the engine
// computes. Every call on a buffer id that the device does not know (0, or one
// already released) is ignored.
//
// OsOpenSoundDevice gives the host's device, or null when there is none; the
// engine then runs without sound. Tests hand the engine a fake device.
#include <cstdint>
#include <memory>

// A position, direction or velocity in game axes.
struct OsSoundVector {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// What the device says about its mixing resources.
struct OsSoundCaps {
    std::uint32_t maxHardware3DBuffers = 0;      // 3D buffers mixed by hardware
    std::uint32_t maxHardwareMixingBuffers = 0;  // buffers of any kind mixed by hardware
};

// How a new buffer is made.
struct OsSoundBufferDesc {
    std::uint32_t channels = 1;      // 1 mono, 2 stereo; 16-bit samples, 44,100 Hz
    std::uint32_t bytes = 0;         // size of the sample data
    bool hardware = false;           // counts against the hardware mixing limit
    bool positional = false;         // placed in the world around the listener
    bool volumeControl = false;
    bool frequencyControl = false;
};

using OsSoundBufferId = std::uint32_t;  // 0: no buffer
constexpr OsSoundBufferId kNoSoundBuffer = 0;

class OsSoundDevice {
public:
    virtual ~OsSoundDevice() = default;

    virtual OsSoundCaps Caps() = 0;
    // False when the device offers no listener (positions then do nothing).
    virtual bool HasListener() = 0;
    // The listener's position, its front (the way it looks) and its up vector.
    virtual void SetListener(const OsSoundVector& position, const OsSoundVector& front, const OsSoundVector& up) = 0;
    // How fast positional sounds fade beyond their minimum distance (0 to 10).
    virtual void SetRolloff(float factor) = 0;

    // A new, silent and stopped buffer; kNoSoundBuffer when none can be made.
    virtual OsSoundBufferId CreateBuffer(const OsSoundBufferDesc& desc) = 0;
    virtual void ReleaseBuffer(OsSoundBufferId id) = 0;
    // Replaces the whole sample data (n bytes, at most the buffer's size).
    virtual bool FillBuffer(OsSoundBufferId id, const void* bytes, std::uint32_t n) = 0;
    // Starts or resumes playing from the current position.
    virtual void Play(OsSoundBufferId id, bool looping) = 0;
    // Stops, keeping the position.
    virtual void Stop(OsSoundBufferId id) = 0;
    virtual bool IsPlaying(OsSoundBufferId id) = 0;
    // The play position in bytes from the start of the samples.
    virtual std::uint32_t Position(OsSoundBufferId id) = 0;
    virtual void SetPosition(OsSoundBufferId id, std::uint32_t bytes) = 0;
    virtual void SetVolume(OsSoundBufferId id, std::int32_t hundredthsDb) = 0;
    virtual void SetFrequency(OsSoundBufferId id, std::uint32_t hz) = 0;
    // Place and motion (metres, metres per second) of a positional buffer.
    virtual void Set3DPosition(OsSoundBufferId id, const OsSoundVector& position, const OsSoundVector& velocity) = 0;
    // Full volume up to the minimum distance, fading beyond it; silent
    // beyond the maximum distance.
    virtual void SetDistances(OsSoundBufferId id, float minimum, float maximum) = 0;
    // True when the buffer's samples were lost (the device went away).
    virtual bool IsLost(OsSoundBufferId id) = 0;
};

// The host's default output device, set up for 16-bit stereo at 44,100 Hz;
// null when there is no device.
std::unique_ptr<OsSoundDevice> OsOpenSoundDevice();
