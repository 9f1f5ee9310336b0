#include "support/FakeSoundDevice.h"

#include <cstring>

namespace {
std::string Id(OsSoundBufferId id) { return std::to_string(id); }
}  // namespace

void FakeSoundDevice::SetListener(const OsSoundVector& position, const OsSoundVector& front, const OsSoundVector& up) {
    listenerPosition = position;
    listenerFront = front;
    listenerUp = up;
    calls.push_back("SetListener");
}

void FakeSoundDevice::SetRolloff(float factor) {
    rolloff = factor;
    calls.push_back("SetRolloff");
}

OsSoundBufferId FakeSoundDevice::CreateBuffer(const OsSoundBufferDesc& desc) {
    if ((desc.hardware && failHardware) || (!desc.hardware && failSoftware)) {
        ++failedCreations;
        calls.push_back(std::string("CreateBuffer failed ") + (desc.hardware ? "hardware" : "software"));
        return kNoSoundBuffer;
    }
    const OsSoundBufferId id = next_++;
    Buffer b;
    b.desc = desc;
    buffers[id] = b;
    ++created;
    calls.push_back("CreateBuffer " + Id(id));
    return id;
}

void FakeSoundDevice::ReleaseBuffer(OsSoundBufferId id) {
    if (buffers.erase(id) == 0) return;
    ++released;
    calls.push_back("ReleaseBuffer " + Id(id));
}

bool FakeSoundDevice::FillBuffer(OsSoundBufferId id, const void* bytes, std::uint32_t n) {
    Buffer* b = Find(id);
    if (b == nullptr) return false;
    b->data.assign(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + n);
    calls.push_back("FillBuffer " + Id(id) + " " + std::to_string(n));
    return true;
}

void FakeSoundDevice::Play(OsSoundBufferId id, bool looping) {
    Buffer* b = Find(id);
    if (b == nullptr) return;
    b->playing = true;
    b->looping = looping;
    ++b->plays;
    calls.push_back("Play " + Id(id));
}

void FakeSoundDevice::Stop(OsSoundBufferId id) {
    Buffer* b = Find(id);
    if (b == nullptr) return;
    b->playing = false;
    calls.push_back("Stop " + Id(id));
}

bool FakeSoundDevice::IsPlaying(OsSoundBufferId id) {
    Buffer* b = Find(id);
    return b != nullptr && b->playing;
}

std::uint32_t FakeSoundDevice::Position(OsSoundBufferId id) {
    Buffer* b = Find(id);
    return b != nullptr ? b->position : 0;
}

void FakeSoundDevice::SetPosition(OsSoundBufferId id, std::uint32_t bytes) {
    Buffer* b = Find(id);
    if (b == nullptr) return;
    b->position = bytes;
    calls.push_back("SetPosition " + Id(id) + " " + std::to_string(bytes));
}

void FakeSoundDevice::SetVolume(OsSoundBufferId id, std::int32_t hundredthsDb) {
    Buffer* b = Find(id);
    if (b == nullptr) return;
    b->volume = hundredthsDb;
    calls.push_back("SetVolume " + Id(id) + " " + std::to_string(hundredthsDb));
}

void FakeSoundDevice::SetFrequency(OsSoundBufferId id, std::uint32_t hz) {
    Buffer* b = Find(id);
    if (b == nullptr) return;
    b->frequency = hz;
    calls.push_back("SetFrequency " + Id(id) + " " + std::to_string(hz));
}

void FakeSoundDevice::Set3DPosition(OsSoundBufferId id, const OsSoundVector& position, const OsSoundVector& velocity) {
    Buffer* b = Find(id);
    if (b == nullptr) return;
    b->position3D = position;
    b->velocity = velocity;
    calls.push_back("Set3DPosition " + Id(id));
}

void FakeSoundDevice::SetDistances(OsSoundBufferId id, float minimum, float maximum) {
    Buffer* b = Find(id);
    if (b == nullptr) return;
    b->minimumDistance = minimum;
    b->maximumDistance = maximum;
    calls.push_back("SetDistances " + Id(id));
}

bool FakeSoundDevice::IsLost(OsSoundBufferId id) {
    Buffer* b = Find(id);
    return b != nullptr && b->lost;
}

void FakeSoundDevice::EndPlayback(OsSoundBufferId id) {
    Buffer* b = Find(id);
    if (b == nullptr) return;
    b->playing = false;
    b->position = 0;
}

FakeSoundDevice::Buffer* FakeSoundDevice::Find(OsSoundBufferId id) {
    const auto it = buffers.find(id);
    return it == buffers.end() ? nullptr : &it->second;
}

std::vector<std::string> FakeSoundDevice::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& call : calls) {
        if (call.compare(0, prefix.size(), prefix) == 0) out.push_back(call);
    }
    return out;
}
