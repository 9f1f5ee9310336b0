// The priority pass of the sound manager: who gets the device's buffers, the
// voice limits, distance falloff, the held-buffer bonus, the audible range
// under load, and voices ending and going with and without sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/SoundManager.h"
#include "platform/SoundVoice.h"
#include "support/SoundTestRig.h"

namespace {

// One second of mono sound.
constexpr std::uint32_t kSecondMono = 88200;

int BuffersHeld(const SoundManager& manager) {
    int n = 0;
    for (const SoundVoice* v : manager.Voices()) n += v->HasBuffer() ? 1 : 0;
    return n;
}

TEST(SoundPriorityPass, FortyOneShotsOverThirtyTwoBuffersServeTheHighestAndEndTheRestByTheClock) {
    SoundTestRig rig;
    rig.AddSound("shot", kSecondMono);
    SoundManager& manager = rig.manager();
    ASSERT_EQ(manager.HardwareLimit(), 0);
    ASSERT_EQ(manager.SoftwareLimit(), 32);
    std::vector<SoundVoice*> voices;
    // Priorities in a shuffled order, so the sort has work to do.
    for (int i = 0; i < 40; ++i) {
        SoundVoice* v = manager.StartVoice2D("shot", false, false, false, false, false);
        v->SetPriority(static_cast<float>((i * 17) % 40));
        voices.push_back(v);
    }
    rig.Run(10);
    EXPECT_EQ(BuffersHeld(manager), 32);
    EXPECT_EQ(manager.SoftwareInUse(), 32);
    for (SoundVoice* v : voices) {
        EXPECT_EQ(v->HasBuffer(), v->Priority() >= 8.0f) << "priority " << v->Priority();
        EXPECT_TRUE(v->Playing());
    }
    // The voices are in priority order after the pass.
    for (std::size_t i = 1; i < manager.Voices().size(); ++i) {
        EXPECT_GE(manager.Voices()[i - 1]->Priority(), manager.Voices()[i]->Priority());
    }
    // The eight without buffers end when their second has passed on the game
    // clock, buffers or not.
    rig.Run(980);
    for (SoundVoice* v : voices) {
        if (!v->HasBuffer()) EXPECT_TRUE(v->Playing());
    }
    rig.Run(20);
    int finished = 0;
    for (SoundVoice* v : voices) finished += v->Finished() ? 1 : 0;
    EXPECT_EQ(finished, 8);
    EXPECT_EQ(manager.ActiveCount(), 32);
    for (SoundVoice* v : voices) delete v;
    EXPECT_TRUE(manager.Voices().empty());
    EXPECT_EQ(manager.SoftwareInUse(), 0);
    EXPECT_EQ(rig.device->buffers.size(), 0u);
}

TEST(SoundPriorityPass, ABufferFreedByAnEndedVoiceGoesToTheNextInLine) {
    SoundTestRig rig;
    rig.AddSound("shot", kSecondMono * 10);
    SoundManager& manager = rig.manager();
    std::vector<SoundVoice*> voices;
    for (int i = 0; i < 33; ++i) {
        SoundVoice* v = manager.StartVoice2D("shot", false, false, false, false, false);
        v->SetPriority(static_cast<float>(100 - i));
        voices.push_back(v);
    }
    rig.Run(10);
    ASSERT_FALSE(voices[32]->HasBuffer());
    // The device says the first one has played out.
    rig.device->EndPlayback(voices[0]->Buffer());
    rig.Run(300);
    EXPECT_TRUE(voices[0]->Finished());
    EXPECT_TRUE(voices[32]->HasBuffer());
    const FakeSoundDevice::Buffer* b = rig.device->Find(voices[32]->Buffer());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->playing);
    // It starts where the clock says it is: 310 ms into the sound, on an even byte.
    EXPECT_EQ(b->position, 310u * 88200u / 1000u & ~1u);
    EXPECT_EQ(b->data.size(), kSecondMono * 10);
    for (SoundVoice* v : voices) delete v;
}

struct LimitCase {
    std::uint32_t hardware3D, hardwareMixing;
    std::int32_t hardwareLimit, softwareLimit;
};

TEST(SoundVoiceLimits, FollowTheDeviceCapabilities) {
    const std::vector<LimitCase> cases = {
        {0, 0, 0, 32}, {8, 8, 8, 0}, {64, 31, 31, 0}, {7, 64, 0, 32}, {0, 1, 0, 128}, {5, 1, 0, 128}, {1, 2, 0, 32},
    };
    for (const LimitCase& c : cases) {
        SoundTestRig rig(true, OsSoundCaps{c.hardware3D, c.hardwareMixing});
        EXPECT_EQ(rig.manager().HardwareLimit(), c.hardwareLimit) << c.hardware3D << " " << c.hardwareMixing;
        EXPECT_EQ(rig.manager().SoftwareLimit(), c.softwareLimit) << c.hardware3D << " " << c.hardwareMixing;
    }
}

TEST(SoundVoiceLimits, AFailedBufferCreationLowersTheLimitOfItsKind) {
    SoundTestRig rig(true, OsSoundCaps{8, 8});  // hardware 8, software 0
    rig.AddSound("shot", kSecondMono);
    rig.device->failHardware = true;
    SoundVoice* v = rig.manager().StartVoice2D("shot", false, false, false, false, false);
    rig.Run(1);
    EXPECT_EQ(rig.manager().HardwareLimit(), 7);
    EXPECT_FALSE(v->HasBuffer());
    EXPECT_TRUE(v->Playing()) << "runs on silently";
    // A later pass tries again within the lowered limit.
    rig.device->failHardware = false;
    rig.Run(250);
    EXPECT_TRUE(v->HasBuffer());
    EXPECT_TRUE(v->HardwareBuffer());
    EXPECT_EQ(rig.manager().HardwareInUse(), 1);
    EXPECT_TRUE(rig.device->Find(v->Buffer())->desc.hardware);
    delete v;
    EXPECT_EQ(rig.manager().HardwareInUse(), 0);

    SoundTestRig soft;
    soft.AddSound("shot", 1000);
    soft.device->failSoftware = true;
    SoundVoice* w = soft.manager().StartVoice2D("shot", false, false, false, false, false);
    soft.Run(1);
    EXPECT_EQ(soft.manager().SoftwareLimit(), 31);
    delete w;
}

// Effective priority of a 3D voice at distance d from the listener, with
// distances 10 and 30.
float PriorityAt(SoundTestRig& rig, float d, bool holdBuffer) {
    SoundVoice* v = rig.manager().CreateVoice3D("shot", 10.0f, 30.0f, false, false, false, false, false, 0);
    v->SetPriority(100.0f);
    v->SetPosition(Vector3(0.0f, d, 0.0f));
    if (holdBuffer) EXPECT_TRUE(v->AcquireBuffer());
    const float p = v->EffectivePriority();
    delete v;
    return p;
}

TEST(SoundEffectivePriority, FallsFromFullAtTheMinimumDistanceToNothingAtTheMaximum) {
    SoundTestRig rig;
    rig.AddSound("shot", 1000);
    rig.manager().SetListener(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1));
    struct Case {
        float d;
        float expected;
    };
    for (const Case c : {Case{0.0f, 100.0f}, Case{10.0f, 100.0f}, Case{20.0f, 25.0f}, Case{25.0f, 6.25f},
                         Case{30.0f, 0.0f}, Case{1000.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(PriorityAt(rig, c.d, false), c.expected) << "at " << c.d;
    }
    EXPECT_FLOAT_EQ(PriorityAt(rig, 20.0f, true), 25.0f * 1.6f);
    // A 2D voice ignores distance.
    SoundVoice* flat = rig.manager().CreateVoice("shot", false, false, false, false, false, false, false);
    flat->SetPriority(42.0f);
    EXPECT_FLOAT_EQ(flat->EffectivePriority(), 42.0f);
    delete flat;
}

TEST(SoundEffectivePriority, AVoiceHoldingABufferKeepsItAgainstAnEqualVoiceWithout) {
    SoundTestRig rig(true, OsSoundCaps{0, 0});
    rig.AddSound("shot", kSecondMono * 5);
    rig.AddSound("bang", kSecondMono * 5);
    SoundManager& manager = rig.manager();
    std::vector<SoundVoice*> voices;
    // Fill 31 buffers with high-priority 2D voices.
    for (int i = 0; i < 31; ++i) {
        SoundVoice* v = manager.StartVoice2D("bang", false, false, false, false, false);
        v->SetPriority(1000.0f);
        voices.push_back(v);
    }
    SoundVoice* first = manager.StartVoice3D("shot", 10.0f, 30.0f, false, false, false, false, false, 0);
    first->SetPriority(100.0f);
    first->SetPosition(Vector3(20.0f, 0.0f, 0.0f));
    rig.Run(1);
    ASSERT_TRUE(first->HasBuffer());
    // An equal voice at the same place, created later, does not take it.
    SoundVoice* second = manager.StartVoice3D("bang", 10.0f, 30.0f, false, false, false, false, false, 0);
    second->SetPriority(100.0f);
    second->SetPosition(Vector3(20.0f, 0.0f, 0.0f));
    manager.UpdateNow();
    EXPECT_TRUE(first->HasBuffer());
    EXPECT_FALSE(second->HasBuffer());
    // Without the bonus a voice 1.5 times as important would win; with it not.
    second->SetPriority(150.0f);
    manager.UpdateNow();
    EXPECT_TRUE(first->HasBuffer());
    second->SetPriority(170.0f);
    manager.UpdateNow();
    EXPECT_FALSE(first->HasBuffer());
    EXPECT_TRUE(second->HasBuffer());
    delete first;
    delete second;
    for (SoundVoice* v : voices) delete v;
}

TEST(SoundBufferHandOver, AVoiceBeyondTheLimitsHandsItsBufferToABetterVoiceOfTheSameSound) {
    SoundTestRig rig;
    rig.AddSound("shot", kSecondMono * 5);
    SoundManager& manager = rig.manager();
    std::vector<SoundVoice*> voices;
    for (int i = 0; i < 32; ++i) {
        SoundVoice* v = manager.StartVoice2D("shot", false, false, false, false, false);
        v->SetPriority(static_cast<float>(10 + i));
        voices.push_back(v);
    }
    rig.Run(1);
    ASSERT_EQ(BuffersHeld(manager), 32);
    const int createdBefore = rig.device->created;
    SoundVoice* better = manager.StartVoice2D("shot", false, false, false, false, false);
    better->SetPriority(1000.0f);
    rig.Run(100);
    EXPECT_TRUE(better->HasBuffer());
    EXPECT_FALSE(voices[0]->HasBuffer()) << "the least deserving gave its buffer up";
    EXPECT_EQ(rig.device->created, createdBefore) << "handed over, not made anew";
    EXPECT_TRUE(voices[0]->Playing()) << "and runs on silently";
    EXPECT_EQ(rig.device->Find(better->Buffer())->position, 100u * 88200u / 1000u);
    delete better;
    for (SoundVoice* v : voices) delete v;
}

TEST(SoundAudibleRange, ShrinksUnderLoadAndNeverDividesByZero) {
    SoundTestRig rig;
    rig.AddSound("loop", 1000);
    SoundManager& manager = rig.manager();
    std::vector<SoundVoice*> voices;
    for (int i = 0; i < 64; ++i) voices.push_back(manager.StartVoice2D("loop", true, false, false, false, false));
    rig.Run(1);
    ASSERT_EQ(manager.ActiveCount(), 64);
    // Twice as many active voices as buffers: a quarter of the range.
    EXPECT_TRUE(manager.IsAudible(100.0f, Vector3(0.0f, 25.0f, 0.0f)));
    EXPECT_FALSE(manager.IsAudible(100.0f, Vector3(0.0f, 25.5f, 0.0f)));
    for (SoundVoice* v : voices) delete v;

    // Without a device there are no buffers at all.
    SoundTestRig silent(false);
    silent.AddSound("loop", 1000);
    std::vector<SoundVoice*> quiet;
    for (int i = 0; i < 5; ++i) quiet.push_back(silent.manager().StartVoice2D("loop", true, false, false, false, false));
    silent.Run(1);
    EXPECT_EQ(silent.manager().ActiveCount(), 5);
    EXPECT_TRUE(silent.manager().IsAudible(100.0f, Vector3(0.0f, 100.0f, 0.0f)));
    EXPECT_FALSE(silent.manager().IsAudible(100.0f, Vector3(0.0f, 100.5f, 0.0f)));
    for (SoundVoice* v : quiet) delete v;
}

TEST(SoundOneShots, ATwoDimensionalEffectIsDeletedAtTheFirstPassAfterItEnded) {
    SoundTestRig rig;
    rig.AddSound("click", 8820);  // 50 ms
    SoundManager& manager = rig.manager();
    manager.PlayEffect("click", 10.0f, false, false, 1.0f, 1.0f);
    rig.Run(1);
    ASSERT_EQ(manager.Voices().size(), 1u);
    SoundVoice* v = manager.Voices()[0];
    ASSERT_TRUE(v->HasBuffer());
    rig.device->EndPlayback(v->Buffer());
    rig.Run(10);
    ASSERT_EQ(manager.Voices().size(), 1u) << "ended, but no pass yet";
    EXPECT_TRUE(manager.Voices()[0]->Finished());
    rig.Run(250);
    EXPECT_TRUE(manager.Voices().empty());
    EXPECT_EQ(rig.device->buffers.size(), 0u);
}

// Without a device, or with sound switched off, one-shots still end by the
// clock and the manager's own voices are still deleted.
TEST(SoundOneShots, EndAndGoWhileSoundIsOffOrAbsent) {
    for (const bool withDevice : {false, true}) {
        SoundTestRig rig(withDevice);
        rig.AddSound("click", 8820);  // 50 ms
        SoundManager& manager = rig.manager();
        if (withDevice) manager.SetEnabled(false);
        EXPECT_FALSE(manager.Enabled());
        for (int frame = 0; frame < 400; ++frame) {
            manager.PlayEffect("click", 10.0f, false, false, 1.0f, 1.0f);
            manager.PlayEffect("missing sound", 10.0f, false, false, 1.0f, 1.0f);
            rig.Run(20);
        }
        // 50 ms of sound and at most 250 ms until the next pass, at two a frame.
        EXPECT_LE(manager.Voices().size(), 2u * 16u) << "device " << withDevice;
        rig.Run(300);
        rig.Run(300);
        EXPECT_TRUE(manager.Voices().empty()) << "device " << withDevice;
        if (withDevice) EXPECT_EQ(rig.device->created, 0);
    }
}

TEST(SoundOneShots, SwitchingSoundOffReleasesEveryBufferAndTheVoicesRunOn) {
    SoundTestRig rig;
    rig.AddSound("loop", kSecondMono);
    SoundManager& manager = rig.manager();
    SoundVoice* v = manager.StartVoice2D("loop", true, false, false, false, false);
    rig.Run(1);
    ASSERT_TRUE(v->HasBuffer());
    rig.device->Find(v->Buffer())->position = 4000;
    manager.SetEnabled(false);
    EXPECT_FALSE(v->HasBuffer());
    EXPECT_TRUE(v->Playing());
    EXPECT_EQ(v->PlayPosition(), 4000u);
    rig.Run(500);
    EXPECT_FALSE(v->HasBuffer());
    manager.SetEnabled(true);
    rig.Run(250);
    ASSERT_TRUE(v->HasBuffer());
    EXPECT_EQ(rig.device->Find(v->Buffer())->position, 4000u + 750u * 88200u / 1000u);
    delete v;
}

}  // namespace
