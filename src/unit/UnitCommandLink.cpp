// What a unit answers of its links to the headquarters above it, their
// upkeep on the command-link timer and the contacts pooled over them.
#include <array>
#include <cstdint>

#include "battle/Battle.h"
#include "battle/Combatant.h"
#include "battle/GameTimer.h"
#include "platform/Random.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "unit/FormationNode.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::int32_t kRunningWorld = 2;
// The experience column that weighs how well two speakers pass on news.
constexpr std::int32_t kSpeakerColumn = 14;
// A radio that worked last time keeps working with the first chance, one
// that did not comes back with the second.
constexpr float kRadioKeeps = 0.993f;
constexpr float kRadioReturns = 0.1f;
// Within these distances (m) men are in sight of each other and within
// call; hiding units call only at the shorter one.
constexpr float kCloseSight = 100.0f;
constexpr float kCallReach = 20.0f;
constexpr float kCallReachOpen = 50.0f;

bool WorldRuns() { return gBattle != nullptr && gBattle->WorldMode() == kRunningWorld; }

bool ShowsRadio(const std::array<std::uint8_t, 4>& flags) { return flags[0] != 0 || flags[1] != 0; }

// The third channel the unit holds by itself: 2 with its flag 3, else 1
// with flag 4.
std::int32_t OwnThirdChannel(const std::array<std::uint8_t, 4>& flags) {
    return flags[2] != 0 ? 2 : flags[3] != 0 ? 1 : 0;
}

// One draw while the world runs; outside it a radio simply works.
bool RadioGetsThrough(std::int32_t oldVoice) {
    if (!WorldRuns()) return true;
    const float u = RandomUniform();
    return u < (oldVoice == 1 ? kRadioKeeps : kRadioReturns);
}

// A man is seen, and measured from, through the vehicle he rides.
const Combatant* SeenAs(const Soldier& soldier) {
    return soldier.vehicle != nullptr ? static_cast<const Combatant*>(soldier.vehicle) : &soldier;
}
Vector3 PlaceOf(const Soldier& soldier) {
    return soldier.vehicle != nullptr ? soldier.vehicle->position : soldier.position;
}
bool InCrewPosition(const Soldier& soldier) { return soldier.vehicle != nullptr && soldier.crewsVehicle; }

}  // namespace

void Unit::GetCommandLink(CommandLinkState& out, bool self) {
    if (!self || !IsFormationHeadquarters()) {
        out = commandLink;
        return;
    }
    std::array<std::uint8_t, 4> flags{};
    GetMemberFlags(flags);
    out = CommandLinkState{};
    out.sight = 2;
    out.voice = 2;
    out.third = flags[3] != 0 ? 1 : flags[2] != 0 ? 2 : 0;
}

void Unit::UpdateCommandLink() {
    if (!commandLinkTimer.IsDue(GameTimeNow())) return;
    commandLinkTimer.Restart(true);
    const std::int32_t oldVoice = commandLink.voice;
    commandLink.sight = 0;
    commandLink.voice = 0;
    commandLink.third = 0;
    if (formationNode == nullptr) return;
    Unit* headquarters = nullptr;
    if (IsFormationHeadquarters()) {
        if (formationNode->parent != nullptr) headquarters = formationNode->parent->GetHeadquarters();
    } else {
        headquarters = formationNode->GetHeadquarters();
    }
    if (headquarters != nullptr && !headquarters->CanMove(true)) return;
    std::array<std::uint8_t, 4> flags{};
    GetMemberFlags(flags);
    if (headquarters == nullptr || headquarters->identity.reinforcementGroup != 0) {
        // By radio alone: to nobody on the map, or to a headquarters still
        // to arrive, whose own set must answer as well.
        bool radio = ShowsRadio(flags);
        if (radio && headquarters != nullptr) {
            std::array<std::uint8_t, 4> theirs{};
            headquarters->GetMemberFlags(theirs);
            radio = ShowsRadio(theirs);
        }
        commandLink.voice = radio && RadioGetsThrough(oldVoice) ? 1 : 0;
        commandLink.third = OwnThirdChannel(flags);
        commandLink.flag = false;
        return;
    }
    Soldier* speaker = nullptr;
    Soldier* commander = nullptr;
    if (!UpdateLinkToHeadquarters(*headquarters, flags, oldVoice, speaker, commander)) return;

    if (!CanMove(true)) return;
    const float chance = ContactShareChance(commandLink, speaker->experience, commander->experience, GetSuppression(),
                                            headquarters->GetSuppression());
    if (!(chance > 0.0f)) return;
    if (WorldRuns()) {
        const float u = RandomUniform();
        if (!(u < chance)) return;
    }
    PassContactsTo(headquarters);
    headquarters->PassContactsTo(this);
}

bool Unit::UpdateLinkToHeadquarters(Unit& headquarters, const std::array<std::uint8_t, 4>& flags,
                                    std::int32_t oldVoice, Soldier*& speaker, Soldier*& commander) {
    bool lowCommand = false;
    commander = headquarters.formationNode != nullptr ? headquarters.formationNode->GetCommander(&lowCommand) : nullptr;
    commandLink.flag = commander != nullptr && lowCommand;
    if (commander == nullptr) return false;
    speaker = GetSeniorSoldier(false, !IsFormationHeadquarters());
    if (speaker == nullptr) return false;
    std::array<std::uint8_t, 4> theirs{};
    headquarters.GetMemberFlags(theirs);

    if (speaker->vehicle != nullptr && speaker->vehicle == commander->vehicle) {
        commandLink.sight = 2;
        commandLink.voice = 2;
    } else {
        const Vector3 d = PlaceOf(*speaker) - PlaceOf(*commander);
        const float distance = d.Length();
        if (GetContact(SeenAs(*commander), nullptr) && headquarters.GetContact(SeenAs(*speaker), nullptr) &&
            !InCrewPosition(*commander)) {
            commandLink.sight = InCrewPosition(*speaker) || distance >= kCloseSight ? 1 : 2;
        }
        const bool onFoot = speaker->vehicle == nullptr && commander->vehicle == nullptr;
        if (onFoot && (distance < kCallReach ||
                       (distance < kCallReachOpen && !IsHiding(true) && !headquarters.IsHiding(true)))) {
            commandLink.voice = 2;
        } else if (!speaker->IsMoving() && !commander->IsMoving() && ShowsRadio(flags) && ShowsRadio(theirs) &&
                   RadioGetsThrough(oldVoice)) {
            commandLink.voice = 1;
        }
    }
    if (!(speaker->vehicle == nullptr && speaker->IsMoving())) {
        commandLink.third = flags[2] != 0 ? 2 : flags[3] != 0 && theirs[3] != 0 ? 1 : 0;
    }
    return true;
}

float Unit::ContactShareChance(const CommandLinkState& link, std::int32_t speakerExperience,
                               std::int32_t commanderExperience, float ownSuppression,
                               float headquartersSuppression) {
    float base = 0.0f;
    if (link.voice != 0 && link.sight == 2) {
        base = 1.0f;
    } else if (link.sight == 2 || link.voice == 1) {
        base = 0.5f;
    } else if (link.third != 0) {
        base = 0.3f;
    } else if (link.sight == 1) {
        base = 0.1f;
    }
    if (!(base > 0.0f)) return 0.0f;
    const float speaker = ExperienceValue(speakerExperience, kSpeakerColumn);
    const float commander = ExperienceValue(commanderExperience, kSpeakerColumn);
    return base * 0.16f * speaker * commander * (1.0f - 0.007f * ownSuppression) *
           (1.0f - 0.007f * headquartersSuppression);
}

void Unit::PassContactsTo(Unit* other) {
    if (other == nullptr || (other == this && !IsSquad())) return;
    KnownContactsMap contacts;
    MergeContacts(contacts);
    other->ShareContacts(this, contacts);
}
