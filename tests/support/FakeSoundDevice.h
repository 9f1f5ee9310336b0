#pragma once
// A sound device that plays nothing and remembers everything: the state of
// each buffer and a log of the calls that change it, in order. A test ends a
// one-shot buffer's playback itself with EndPlayback.
#include <map>
#include <string>
#include <vector>

#include "os/OsSound.h"

class FakeSoundDevice final : public OsSoundDevice {
public:
    struct Buffer {
        OsSoundBufferDesc desc;
        std::vector<std::uint8_t> data;
        bool playing = false;
        bool looping = false;
        std::uint32_t position = 0;
        std::int32_t volume = 0;
        std::uint32_t frequency = 0;
        OsSoundVector position3D;
        OsSoundVector velocity;
        float minimumDistance = 1.0f;
        float maximumDistance = 1e9f;
        bool lost = false;
        int plays = 0;
    };

    OsSoundCaps Caps() override { return caps; }
    bool HasListener() override { return listener; }
    void SetListener(const OsSoundVector& position, const OsSoundVector& front, const OsSoundVector& up) override;
    void SetRolloff(float factor) override;
    OsSoundBufferId CreateBuffer(const OsSoundBufferDesc& desc) override;
    void ReleaseBuffer(OsSoundBufferId id) override;
    bool FillBuffer(OsSoundBufferId id, const void* bytes, std::uint32_t n) override;
    void Play(OsSoundBufferId id, bool looping) override;
    void Stop(OsSoundBufferId id) override;
    bool IsPlaying(OsSoundBufferId id) override;
    std::uint32_t Position(OsSoundBufferId id) override;
    void SetPosition(OsSoundBufferId id, std::uint32_t bytes) override;
    void SetVolume(OsSoundBufferId id, std::int32_t hundredthsDb) override;
    void SetFrequency(OsSoundBufferId id, std::uint32_t hz) override;
    void Set3DPosition(OsSoundBufferId id, const OsSoundVector& position, const OsSoundVector& velocity) override;
    void SetDistances(OsSoundBufferId id, float minimum, float maximum) override;
    bool IsLost(OsSoundBufferId id) override;

    // A one-shot reached its end: stopped, back at the start.
    void EndPlayback(OsSoundBufferId id);
    Buffer* Find(OsSoundBufferId id);
    // The log entries that begin with the given text.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    // What the device reports and how it fails, set by the test.
    OsSoundCaps caps;
    bool listener = true;
    // Buffer creations of this kind fail.
    bool failHardware = false;
    bool failSoftware = false;

    std::map<OsSoundBufferId, Buffer> buffers;
    std::vector<std::string> calls;
    OsSoundVector listenerPosition, listenerFront, listenerUp;
    float rolloff = -1.0f;
    int created = 0;
    int released = 0;
    int failedCreations = 0;

private:
    OsSoundBufferId next_ = 1;
};
