// Looping vehicle sounds: the nearest qualifying vehicles of each category
// keep voices on the recording sound device, voices move between vehicles,
// and pitch and volume follow each vehicle.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/Battle.h"
#include "battle/LoopSounds.h"
#include "platform/SoundManager.h"
#include "platform/SoundVoice.h"
#include "soldier/Soldier.h"
#include "support/BattleSoundRig.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::int32_t kIdle = 1;     // "vehicle loop engine idle", 125 m
// Besides naming the sound, this number is the key of its voice group: a test below fetches the
// group with Groups().at(kMoving).
constexpr std::int32_t kMoving = 12;  // "vehicle loop move stryker", 260 m

// Each test sets vehicle state by hand, calls UpdateVehicleSounds and reads who holds which voice.
// Nothing changes between two calls, so a change of velocity or position shows only after the next
// one. Vehicles stand on the x axis, and the expectations take x as the distance to the listener.
class VehicleLoopSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.AddSound("vehicle loop engine idle");
        rig.AddSound("vehicle loop move stryker");
        rig.AddSound("flames");
    }

    // The vehicle is handed to the rig's battle and not deleted here. Tests keep the raw pointer
    // to change its state later, so it must not be used once the rig is gone.
    Vehicle* AddVehicle(float x, std::int32_t side = 0) {
        auto* vehicle = new Vehicle;
        vehicle->position = Vector3{x, 0.0f, 0.0f};
        vehicle->identity.side = side;
        vehicle->idleLoopSound = kIdle;
        vehicle->movingLoopSound = kMoving;
        rig.battle->AddVehicle(vehicle);
        return vehicle;
    }
    // The voice the vehicle holds in the category, or null.
    SoundVoice* VoiceOf(std::int32_t category, const Vehicle* vehicle) const {
        // A category keeps one group per sound, so all groups are searched. Voices are keyed by
        // vehicle id, which means a stopped voice waiting in FreeVoices is not found for its
        // former holder.
        for (const auto& [index, group] : rig.battle->vehicleSounds[category]->Groups()) {
            auto found = group->Voices().find(vehicle->Id());
            if (found != group->Voices().end()) return found->second;
        }
        return nullptr;
    }
    // Counts playing voices only. A voice kept stopped for reuse is left out here but still
    // counted by VoicesMade.
    std::size_t Holders(std::int32_t category) const {
        return rig.battle->vehicleSounds[category]->PlayingVoiceCount();
    }
    // Counts the voices the device lists, playing or stopped. A total that stays the same while
    // holders change shows that voices are reused and not created anew.
    std::size_t VoicesMade() const { return rig.environment->Sound().Voices().size(); }

    BattleSoundRig rig;
};

TEST_F(VehicleLoopSoundTest, OnlyTheThreeNearestIdleVehiclesHoldVoices) {
    std::vector<Vehicle*> vehicles;
    // The distances are out of order, so being added first does not help: 10, 20 and 30 m win,
    // while 50 m, the first one added, gets nothing.
    for (float x : {50.0f, 10.0f, 40.0f, 20.0f, 30.0f}) vehicles.push_back(AddVehicle(x));
    rig.battle->UpdateVehicleSounds();
    EXPECT_EQ(Holders(kEngineIdle), 3u);
    for (Vehicle* vehicle : vehicles) {
        const bool nearest = vehicle->position.x <= 30.0f;
        SoundVoice* voice = VoiceOf(kEngineIdle, vehicle);
        EXPECT_EQ(voice != nullptr, nearest) << vehicle->position.x;
        if (voice == nullptr) continue;
        EXPECT_TRUE(voice->Playing());
        EXPECT_TRUE(voice->Looping());
        EXPECT_EQ(voice->Name(), "vehicle loop engine idle");
        EXPECT_FLOAT_EQ(voice->Position().x, vehicle->position.x);
        EXPECT_FLOAT_EQ(voice->Priority(), 1100.0f);
        EXPECT_LT(voice->PlayPosition(), 5000u);
    }
    // No voice was made for the vehicles at 40 and 50 m, not even a stopped one.
    EXPECT_EQ(VoicesMade(), 3u);
    EXPECT_EQ(Holders(kEngineMoving), 0u);
}

TEST_F(VehicleLoopSoundTest, AVehicleThatStartsToDriveHandsItsIdleVoiceOnAndGetsAMovingOneAtOnce) {
    std::vector<Vehicle*> vehicles;
    for (float x : {10.0f, 20.0f, 30.0f, 40.0f}) vehicles.push_back(AddVehicle(x));
    rig.battle->UpdateVehicleSounds();
    // The pointer is kept so that the check after the next update can compare identity, not just
    // whether some voice is held.
    SoundVoice* handed = VoiceOf(kEngineIdle, vehicles[0]);
    ASSERT_NE(handed, nullptr);
    ASSERT_EQ(VoiceOf(kEngineIdle, vehicles[3]), nullptr);

    // Only the velocity changes; the vehicle still stands at 10 m. With it out of the idle
    // category the three nearest idle ones are at 20, 30 and 40 m, so the fourth vehicle moves up.
    vehicles[0]->velocity = Vector3{5.0f, 0.0f, 0.0f};
    rig.battle->UpdateVehicleSounds();
    EXPECT_EQ(VoiceOf(kEngineIdle, vehicles[0]), nullptr);
    EXPECT_EQ(VoiceOf(kEngineIdle, vehicles[3]), handed);  // the same voice, still playing
    EXPECT_TRUE(handed->Playing());
    EXPECT_FLOAT_EQ(handed->Position().x, 40.0f);
    SoundVoice* moving = VoiceOf(kEngineMoving, vehicles[0]);
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(moving->Name(), "vehicle loop move stryker");
    // Three idle voices and one moving voice; the handover itself made none.
    EXPECT_EQ(VoicesMade(), 4u);

    // It stops again: its moving voice waits stopped for the next mover.
    vehicles[0]->velocity = Vector3{};
    rig.battle->UpdateVehicleSounds();
    EXPECT_EQ(Holders(kEngineMoving), 0u);
    EXPECT_FALSE(moving->Playing());
    const auto& group = rig.battle->vehicleSounds[kEngineMoving]->Groups().at(kMoving);
    EXPECT_EQ(group->FreeVoices(), std::vector<SoundVoice*>{moving});
    // The idle vehicles keep theirs; the nearest idle ones are 1 to 3 again,
    // the fourth hands its voice back.
    EXPECT_EQ(VoiceOf(kEngineIdle, vehicles[0]), handed);
    // A second mover takes the stopped voice from the free list, so the total stays at four.
    // Motion along y counts like motion along x.
    vehicles[1]->velocity = Vector3{0.0f, 3.0f, 0.0f};
    rig.battle->UpdateVehicleSounds();
    EXPECT_EQ(VoiceOf(kEngineMoving, vehicles[1]), moving);
    EXPECT_TRUE(moving->Playing());
    EXPECT_EQ(VoicesMade(), 4u);
}

TEST_F(VehicleLoopSoundTest, QualifyingTakesTheRangeMotionMobilityAndSightIntoAccount) {
    // The limit is exclusive: at exactly 125 m a vehicle is out, at 124.9 m it is in.
    Vehicle* atRange = AddVehicle(125.0f);
    Vehicle* inRange = AddVehicle(124.9f);
    Vehicle* immobile = AddVehicle(5.0f);
    immobile->immobilised = true;
    Vehicle* knownLost = AddVehicle(6.0f);
    knownLost->knownOutOfAction[0] = true;
    Vehicle* enemy = AddVehicle(7.0f, 1);
    Vehicle* seenEnemy = AddVehicle(8.0f, 1);
    auto* team = new Team;
    team->SetActive(true);
    team->sighted.insert(seenEnemy);
    // Pivoting on the spot: moving only with a crewed commanding unit.
    Vehicle* pivoting = AddVehicle(9.0f);
    // The sign of the turn rate does not matter for qualifying: this one is negative and still
    // counts as moving.
    pivoting->turnRate = -0.5f;
    pivoting->commandingUnit = team;
    auto* crewman = new Soldier;
    crewman->SetActive(true);
    team->members.push_back(crewman);
    Vehicle* uncrewedPivot = AddVehicle(3.0f);
    uncrewedPivot->turnRate = 0.5f;
    auto* emptyTeam = new Team;
    emptyTeam->SetActive(true);
    // The unit exists but has no members, so turning at the same rate does not count as driving
    // and the vehicle stays in the idle category.
    uncrewedPivot->commandingUnit = emptyTeam;

    rig.battle->UpdateVehicleSounds();
    EXPECT_EQ(VoiceOf(kEngineIdle, atRange), nullptr);
    EXPECT_EQ(VoiceOf(kEngineIdle, immobile), nullptr);
    EXPECT_EQ(VoiceOf(kEngineIdle, knownLost), nullptr);
    EXPECT_EQ(VoiceOf(kEngineIdle, enemy), nullptr);
    EXPECT_NE(VoiceOf(kEngineIdle, seenEnemy), nullptr);
    EXPECT_NE(VoiceOf(kEngineIdle, uncrewedPivot), nullptr);
    EXPECT_NE(VoiceOf(kEngineMoving, pivoting), nullptr);
    EXPECT_EQ(VoiceOf(kEngineIdle, pivoting), nullptr);
    EXPECT_NE(VoiceOf(kEngineIdle, inRange), nullptr);
    // The three slots go to the vehicles at 3, 8 and 124.9 m. If one of those at 5, 6 or 7 m
    // qualified, it would be nearer than inRange and push it out, so the rejections are checked
    // twice.
    EXPECT_EQ(Holders(kEngineIdle), 3u);

    // The team loses sight of the enemy: his voice goes to the vehicle at
    // the limit once it is inside it.
    team->sighted.clear();
    atRange->position.x = 124.0f;
    // Read before the update, because afterwards the enemy no longer holds the voice and it could
    // not be looked up through him.
    SoundVoice* enemyVoice = VoiceOf(kEngineIdle, seenEnemy);
    rig.battle->UpdateVehicleSounds();
    EXPECT_EQ(VoiceOf(kEngineIdle, seenEnemy), nullptr);
    EXPECT_EQ(VoiceOf(kEngineIdle, atRange), enemyVoice);
}

TEST_F(VehicleLoopSoundTest, BurningVehiclesLoopFlamesWhateverTheirState) {
    Vehicle* burning = AddVehicle(20.0f, 1);  // an unseen enemy
    burning->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    burning->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    burning->immobilised = true;
    // As with the engine sounds the limit is exclusive: exactly 100 m is already too far.
    Vehicle* far = AddVehicle(100.0f);
    far->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    rig.battle->UpdateVehicleSounds();
    SoundVoice* flames = VoiceOf(kBurning, burning);
    ASSERT_NE(flames, nullptr);
    EXPECT_EQ(flames->Name(), "flames");
    EXPECT_EQ(VoiceOf(kBurning, far), nullptr);  // beyond the flames' 100 m
    EXPECT_EQ(VoiceOf(kEngineIdle, burning), nullptr);
}

TEST_F(VehicleLoopSoundTest, PitchFollowsThrottleAndVolumeFollowsSpeedOnlyWhileMoving) {
    Vehicle* idle = AddVehicle(10.0f);
    idle->smoothedThrottle = 0.8f;
    Vehicle* driving = AddVehicle(20.0f);
    driving->velocity = Vector3{6.0f, 8.0f, 0.0f};  // 10 m/s
    driving->smoothedThrottle = 3.0f;               // held to 1
    Vehicle* reversing = AddVehicle(30.0f);
    reversing->velocity = Vector3{-2.0f, 0.0f, 0.0f};
    reversing->smoothedThrottle = -0.5f;
    rig.battle->UpdateVehicleSounds();

    SoundVoice* idleVoice = VoiceOf(kEngineIdle, idle);
    ASSERT_NE(idleVoice, nullptr);
    // The throttle of 0.8 has no effect on an idling vehicle; its pitch stays at the base value
    // for its id.
    EXPECT_FLOAT_EQ(idleVoice->FrequencyScale(), LoopSoundBasePitch(idle->Id()));
    EXPECT_FLOAT_EQ(idleVoice->Volume(), 1.0f);

    SoundVoice* drivingVoice = VoiceOf(kEngineMoving, driving);
    ASSERT_NE(drivingVoice, nullptr);
    // A throttle of 3 acts as 1 and raises the pitch by 16 %.
    EXPECT_FLOAT_EQ(drivingVoice->FrequencyScale(), LoopSoundBasePitch(driving->Id()) * 1.16f);
    // 10 * 0.014 + 0.6 + 0.25 = 0.99. The last term appears at this full throttle and is absent
    // for the reversing vehicle below.
    EXPECT_NEAR(drivingVoice->Volume(), 10.0f * 0.014f + 0.6f + 0.25f, 1e-5f);

    SoundVoice* reversingVoice = VoiceOf(kEngineMoving, reversing);
    ASSERT_NE(reversingVoice, nullptr);
    // Half throttle in reverse lowers the pitch by 6 %. The two directions do not share one slope:
    // 0.16 * 0.5 would give 0.92, not 0.94.
    EXPECT_FLOAT_EQ(reversingVoice->FrequencyScale(), LoopSoundBasePitch(reversing->Id()) * 0.94f);
    EXPECT_NEAR(reversingVoice->Volume(), 2.0f * 0.014f + 0.6f, 1e-5f);

    // Every vehicle keeps one pitch, spread about 1 by at most 5 %.
    EXPECT_FLOAT_EQ(LoopSoundBasePitch(idle->Id()), LoopSoundBasePitch(idle->Id() + kLoopPitchCount));
    for (std::int32_t id = 0; id < kLoopPitchCount; ++id) {
        // The spread is a ratio, not a difference: the lowest pitch is 1 / 1.05, about 0.952, and
        // not 0.95. The 1e-6 allows for float rounding.
        EXPECT_GE(LoopSoundBasePitch(id), 1.0f / 1.05f - 1e-6f);
        EXPECT_LE(LoopSoundBasePitch(id), 1.05f + 1e-6f);
    }
}

TEST_F(VehicleLoopSoundTest, AfterTheBattleEndsEveryVoiceStopsAndQuietChangesNothing) {
    for (float x : {10.0f, 20.0f}) AddVehicle(x);
    Vehicle* mover = AddVehicle(15.0f);
    mover->velocity = Vector3{4.0f, 0.0f, 0.0f};
    Vehicle* burning = AddVehicle(12.0f);
    burning->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    rig.battle->UpdateVehicleSounds();
    // A burning vehicle is known to be out of action: only its fire is heard.
    EXPECT_EQ(Holders(kEngineIdle) + Holders(kEngineMoving), 3u);
    EXPECT_EQ(Holders(kBurning), 1u);

    // Quiet is set before the battle ends and the mover stops. Either change would silence the
    // moving voice in a normal update, so the voice still playing below shows that the quiet
    // update did nothing.
    rig.battle->quiet = true;
    mover->velocity = Vector3{};
    rig.battle->EndBattle(nullptr);
    rig.battle->UpdateVehicleSounds();
    EXPECT_EQ(Holders(kEngineMoving), 1u);

    rig.battle->quiet = false;
    rig.battle->UpdateVehicleSounds();
    for (std::int32_t category = 0; category < kLoopSoundCategoryCount; ++category) EXPECT_EQ(Holders(category), 0u);
    for (SoundVoice* voice : rig.environment->Sound().Voices()) EXPECT_FALSE(voice->Playing()) << voice->Name();
    // The three engine voices and the flames are stopped but still listed by the device.
    EXPECT_EQ(VoicesMade(), 4u);
}

}  // namespace
