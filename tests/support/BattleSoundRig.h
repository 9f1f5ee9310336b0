#pragma once
// A battle that is heard: an Environment on a throw-away base folder whose
// data holds the sounds a test writes, its sound engine on a recording
// device, a battle host played by the test and a battle in a given phase row
// (the real-time battle by default). Cue variants, the cue names and the
// generator start afresh.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "platform/Environment.h"
#include "support/FakeBattleHost.h"
#include "support/FakeSoundDevice.h"
#include "support/TempBaseFolder.h"

class BattleSoundRig {
public:
    explicit BattleSoundRig(std::int32_t phase = 6);
    ~BattleSoundRig();

    // Writes data/sounds/<name>.wav (mono, dataBytes of samples) and indexes
    // the data folder again.
    void AddSound(const std::string& name, std::uint32_t dataBytes = 8820);
    // The listener stands at the point looking north.
    void PlaceListener(const Vector3& point);
    // The battle's camera eye at the point.
    void PlaceCamera(const Vector3& point);
    // The game clock moves on by ms and the battle plays its due cues.
    void Advance(std::uint32_t ms);

    // The names of the 3D one-shots started so far, in order (a cached voice
    // that plays again counts again).
    const std::vector<std::string>& Played() const { return played_; }
    // Takes note of new one-shots since the last call (after each play).
    void Collect();

    TempBaseFolder folder;
    std::unique_ptr<Environment> environment;
    FakeSoundDevice* device = nullptr;
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;

private:
    std::vector<std::string> played_;
    std::vector<std::pair<const void*, std::uint32_t>> seen_;
};
