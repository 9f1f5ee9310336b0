#include "unit/Nationalities.h"

const NationalityName kNationalityNames[kNationalityCount] = {
    {0, "afghan"}, {1, "american"}, {2, "arabic"}, {3, "british"}, {4, "russian"},
};

namespace {

// availability, squads split, profiles (leadership, experience, motivation,
// fitness, supply), letters for companies, two flags, digits.
constexpr ServiceRecord Record(std::int32_t availability, std::int32_t split, std::int32_t leadership,
                               std::int32_t experience, std::int32_t motivation, std::int32_t fitness,
                               std::int32_t supply, std::uint8_t letters, std::uint8_t digits) {
    ServiceRecord r;
    r.availability = availability;
    r.squadsSplit = split;
    r.leadershipProfile = leadership;
    r.experienceProfile = experience;
    r.motivationProfile = motivation;
    r.fitnessProfile = fitness;
    r.supplyProfile = supply;
    r.lettersForEchelon5 = letters;
    r.digits = digits;
    return r;
}

// The service records are the project's own. The profiles follow what each
// force is like in the scenarios' setting:
// - the Afghan irregulars (nation 0): fighters and local combatants with
//   poor supply and training but high motivation, their numbers written as
//   digits, squads held together;
// - the United States (nation 1): well-led, well-supplied regulars whose
//   infantry squads split into fire teams, companies lettered, numbers as
//   ordinal words;
// - the Arab forces (nation 2): conscript infantry and armour of middling
//   supply and low motivation, a guard branch a step better, and militia
//   fighters; numbers as digits;
// - the United Kingdom (nation 3): regulars like the Americans, a little
//   less supplied;
// - Russia (nation 4): regulars of fair training, plain leadership, squads
//   held together, numbers as digits.
// Branches a nation does not field keep the empty record.
NationRow Nation(std::int32_t index, std::int32_t side, std::int32_t spotting, std::int32_t leastDeduction,
                 std::int32_t greatestDeduction) {
    NationRow row;
    row.index = index;
    row.nameText = index;
    row.defaultSide = side;
    row.spottingAdjustment = spotting;
    row.leastLeadershipDeduction = leastDeduction;
    row.greatestLeadershipDeduction = greatestDeduction;
    row.nationality = index;
    return row;
}

void FillNations(NationRow (&rows)[kNationalityCount]) {
    NationRow& afghan = rows[0] = Nation(0, 0, 0, 0, 1);
    afghan.services[1] = Record(2, 0, 0, 1, 3, 1, 1, 0, 1);    // infantry
    afghan.services[10] = Record(2, 0, 1, 2, 4, 2, 0, 0, 1);   // fighter
    afghan.services[11] = Record(2, 0, 0, 1, 3, 1, 0, 0, 1);   // combatant
    afghan.services[12] = Record(1, 0, 1, 2, 3, 1, 1, 0, 1);   // specialist

    NationRow& american = rows[1] = Nation(1, 1, -4, 1, 3);
    american.services[1] = Record(2, 1, 2, 3, 3, 1, 3, 1, 0);   // infantry
    american.services[2] = Record(2, 1, 2, 3, 3, 1, 3, 1, 0);   // mech infantry
    american.services[3] = Record(2, 1, 2, 3, 3, 1, 3, 1, 0);   // armoured infantry
    american.services[4] = Record(2, 1, 2, 3, 3, 1, 3, 1, 0);   // stryker infantry
    american.services[5] = Record(1, 1, 2, 3, 3, 1, 3, 1, 0);   // heavy infantry
    american.services[7] = Record(2, 0, 2, 3, 3, 1, 3, 1, 0);   // armor
    american.services[9] = Record(2, 1, 2, 5, 5, 2, 3, 1, 0);   // special forces
    american.services[12] = Record(1, 0, 2, 3, 3, 1, 3, 1, 0);  // specialist
    american.services[13] = Record(1, 0, 2, 3, 3, 1, 3, 1, 0);  // artillery
    american.services[14] = Record(1, 0, 2, 4, 3, 1, 3, 1, 0);  // air

    NationRow& arab = rows[2] = Nation(2, 1, -4, 1, 3);
    arab.services[1] = Record(2, 0, 1, 1, 1, 1, 1, 0, 1);    // infantry
    arab.services[2] = Record(2, 0, 1, 1, 1, 1, 2, 0, 1);    // mech infantry
    arab.services[6] = Record(2, 0, 1, 2, 3, 1, 2, 0, 1);    // republican guard
    arab.services[8] = Record(2, 0, 1, 2, 2, 1, 2, 0, 1);    // armor
    arab.services[10] = Record(2, 0, 0, 1, 3, 1, 0, 0, 1);   // fighter
    arab.services[11] = Record(1, 0, 0, 0, 2, 0, 0, 0, 1);   // combatant
    arab.services[13] = Record(1, 0, 1, 2, 2, 1, 2, 0, 1);   // artillery

    NationRow& british = rows[3] = Nation(3, 0, 0, 0, 1);
    british.services[1] = Record(2, 1, 2, 3, 3, 1, 2, 1, 0);   // infantry
    british.services[3] = Record(2, 1, 2, 3, 3, 1, 2, 1, 0);   // armoured infantry
    british.services[7] = Record(2, 0, 2, 3, 3, 1, 2, 1, 0);   // armor
    british.services[9] = Record(1, 1, 2, 5, 5, 2, 3, 1, 0);   // special forces
    british.services[13] = Record(1, 0, 2, 3, 3, 1, 2, 1, 0);  // artillery

    NationRow& russian = rows[4] = Nation(4, 0, 0, 0, 1);
    russian.services[1] = Record(2, 0, 1, 2, 2, 1, 2, 0, 1);   // infantry
    russian.services[2] = Record(2, 0, 1, 2, 2, 1, 2, 0, 1);   // mech infantry
    russian.services[8] = Record(2, 0, 1, 2, 2, 1, 2, 0, 1);   // armor
    russian.services[9] = Record(1, 0, 2, 4, 4, 2, 3, 0, 1);   // special forces
    russian.services[13] = Record(1, 0, 1, 2, 2, 1, 2, 0, 1);  // artillery
}

}  // namespace

NationRow kNations[kNationalityCount];

void ResetNations() { FillNations(kNations); }

namespace {

[[maybe_unused]] const bool kNationsFilled = (ResetNations(), true);

}  // namespace

const ServiceRecord& NationServiceRecord(std::int32_t nation, std::int32_t serviceBranch) {
    static const ServiceRecord kNone;
    if (!IsNationRow(nation) || serviceBranch < 0 || serviceBranch >= kServiceBranchRows) return kNone;
    return kNations[nation].services[serviceBranch];
}

std::int32_t NationSpeechVariant(std::int32_t nation) {
    return IsNationRow(nation) ? kNations[nation].nationality : 0;
}

bool NationAllowsAtDate(std::int32_t /*nation*/, std::int32_t /*region*/, std::int32_t /*month*/,
                        std::int32_t /*year*/) {
    return true;
}

bool UnitIdentity::CanSplitSquads() const { return NationServiceRecord(nation, serviceBranch).squadsSplit != 0; }
