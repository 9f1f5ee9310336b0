/*
 * Draws soldier and unit attributes at random from fixed weight tables. Each public roll looks up
 * the profile number for a nation and service branch, and passes it with the matching table to the
 * shared Roll template. Roll offers every column of that row to a WeightedChoice and returns the
 * value picked.
 */
#include "unit/AttributeRolls.h"

#include <span>

#include "battle/WeightedChoice.h"
#include "unit/Nationalities.h"

// Each row here and in the tables below adds up to 100, so a weight reads as a percentage: profile
// 0 gives leadership -1 in 40 of 100 rolls.
const std::array<std::array<std::int32_t, 5>, kLeadershipProfiles> kLeadershipWeights = {{
    {20, 40, 30, 8, 2},
    {10, 20, 40, 20, 10},
    {2, 8, 30, 40, 20},
}};

const std::array<std::array<std::int32_t, 6>, kExperienceProfiles> kExperienceWeights = {{
    {85, 15, 0, 0, 0, 0},
    {10, 75, 15, 0, 0, 0},
    {0, 15, 70, 15, 0, 0},
    {0, 0, 20, 60, 20, 0},
    {0, 0, 0, 25, 50, 25},
    {0, 0, 0, 0, 25, 75},
}};

const std::array<std::array<std::int32_t, 6>, kMotivationProfiles> kMotivationWeights = {{
    {75, 25, 0, 0, 0, 0},
    {20, 55, 25, 0, 0, 0},
    {0, 25, 50, 25, 0, 0},
    {0, 0, 30, 40, 25, 5},
    {0, 0, 0, 20, 60, 20},
    {0, 0, 0, 0, 30, 70},
}};

const std::array<std::array<std::int32_t, 3>, kFitnessProfiles> kFitnessWeights = {{
    {65, 30, 5},
    {20, 60, 20},
    {0, 0, 100},
}};

const std::array<std::array<std::int32_t, 5>, kSupplyProfiles> kSupplyWeights = {{
    {85, 10, 5, 0, 0},
    {10, 80, 10, 0, 0},
    {0, 10, 80, 10, 0},
    {0, 0, 10, 80, 10},
    {0, 0, 0, 0, 100},
}};

namespace {

// N and Rows are deduced from the table, so the loop and the profile check follow its size. The
// column index plus lowest is the value offered: with lowest -2, column 3 stands for +1.
template <std::size_t N, std::size_t Rows>
std::int32_t Roll(const std::array<std::array<std::int32_t, N>, Rows>& table, std::int32_t profile,
                  std::int32_t lowest) {
    if (profile < 0 || static_cast<std::size_t>(profile) >= Rows) profile = 0;
    WeightedChoice choice;
    const std::array<std::int32_t, N>& weights = table[static_cast<std::size_t>(profile)];
    for (std::size_t i = 0; i < N; ++i) {
        choice.Add(lowest + static_cast<std::int32_t>(i), static_cast<float>(weights[i]));
    }
    return choice.Pick();
}

}  // namespace

std::int32_t RollExperience(std::int32_t nation, std::int32_t serviceBranch) {
    return Roll(kExperienceWeights, NationServiceRecord(nation, serviceBranch).experienceProfile, 0);
}

std::int32_t RollMotivation(std::int32_t nation, std::int32_t serviceBranch) {
    return Roll(kMotivationWeights, NationServiceRecord(nation, serviceBranch).motivationProfile, 0);
}

std::int32_t RollFitness(std::int32_t nation, std::int32_t serviceBranch) {
    return Roll(kFitnessWeights, NationServiceRecord(nation, serviceBranch).fitnessProfile, 0);
}

// The only roll that starts below 0: its five columns run from -2 to +2.
std::int32_t RollLeadership(std::int32_t nation, std::int32_t serviceBranch) {
    return Roll(kLeadershipWeights, NationServiceRecord(nation, serviceBranch).leadershipProfile, -2);
}

std::int32_t RollSupply(std::int32_t nation, std::int32_t serviceBranch) {
    return Roll(kSupplyWeights, NationServiceRecord(nation, serviceBranch).supplyProfile, 0);
}
