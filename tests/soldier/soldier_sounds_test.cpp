// Cues at a soldier: his side hears them, the enemy only when it sees him
// (or at the skill level where both sides hear every soldier); speech plays
// in his voice and is always recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/SoundCueNames.h"
#include "battle/SoundCues.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierSounds.h"
#include "support/BattleSoundRig.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"

namespace {

constexpr std::int32_t kRifle = 2;
constexpr std::int32_t kChatter = kFirstSpeechCue;

struct PostedCues final : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t) override {
        if (type == kSoundCueEvent) cues.push_back(objectId);
    }
    std::vector<std::int32_t> cues;
};

// A side-0 soldier and a side-1 team that may have him in sight.
struct SoldierScene {
    explicit SoldierScene(BattleSoundRig& rig) {
        soldier = new Soldier;
        soldier->side = 0;
        soldier->position = Vector3{20.0f, 0.0f, 0.0f};
        soldier->SetActive(true);
        enemyTeam = new Team;
        enemyTeam->identity.side = 1;
        enemyTeam->SetActive(true);
        // A team sees only while one of its men stands.
        auto* lookout = new Soldier;
        lookout->side = 1;
        lookout->SetActive(true);
        lookout->JoinTeam(enemyTeam, true);
        rig.AddSound("gun rifle");
    }
    Soldier* soldier;
    Team* enemyTeam;
};

TEST(SoldierSounds, TheEnemyHearsASoldierOnlyWhenItSeesHimUnlessTheSkillLevelLetsBothHear) {
    struct Case {
        bool seenByEnemy;
        std::int32_t skillLevel;
        std::int32_t localSide;
        bool heard;
    };
    const Case cases[] = {
        {true, 0, 0, true},  {true, 0, 1, true},  {false, 0, 0, true},
        {false, 0, 1, false}, {false, 2, 1, false}, {false, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seen " << c.seenByEnemy << " skill " << c.skillLevel << " local "
                                        << c.localSide);
        BattleSoundRig rig;
        rig.host.skillLevel = c.skillLevel;
        rig.host.localSide = c.localSide;
        SoldierScene scene(rig);
        if (c.seenByEnemy) scene.enemyTeam->sighted.insert(scene.soldier);
        PlaySoundAtSoldier(kRifle, *scene.soldier, false, 0, false);
        rig.Collect();
        EXPECT_EQ(rig.Played().size(), c.heard ? 1u : 0u);
    }
}

TEST(SoldierSounds, SpeechPlaysInTheSoldiersVoiceIsRecordedAndCanBeKeptFromTheEnemy) {
    PostedCues posted;
    SetEventPostingProbe(&posted);
    {
        BattleSoundRig rig(12);  // turn computation: recording, silent
        PrepareSoundCueNames({"afghan", "american", "arabic", "british", "russian"});
        SoldierScene scene(rig);
        scene.soldier->nation = 3;  // the British speak variant 3
        PlaySoldierSpeech(kChatter, *scene.soldier, 0, false, false);
        EXPECT_EQ(posted.cues, std::vector<std::int32_t>{kChatter + 3});
    }
    struct Case {
        bool ownSideOnly;
        std::int32_t localSide;
        bool heard;
    };
    for (const Case c : {Case{false, 1, true}, Case{true, 1, false}, Case{true, 0, true}}) {
        BattleSoundRig rig;
        PrepareSoundCueNames({"afghan", "american", "arabic", "british", "russian"});
        rig.host.localSide = c.localSide;
        SoldierScene scene(rig);
        rig.AddSound("british chatter");
        scene.soldier->nation = 3;  // the British speak variant 3
        scene.enemyTeam->sighted.insert(scene.soldier);
        PlaySoldierSpeech(kChatter, *scene.soldier, 0, false, c.ownSideOnly);
        rig.Collect();
        EXPECT_EQ(rig.Played(), c.heard ? std::vector<std::string>{"british chatter"} : std::vector<std::string>{});
    }
    SetEventPostingProbe(nullptr);
}

}  // namespace
