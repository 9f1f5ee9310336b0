#pragma once
// The attribute rolls of the men and units a force is built from: each
// attribute is drawn from the weighted profile that the nation table gives
// the nation's service branch (unit/Nationalities.h). A row of a weight
// table holds one integer weight per value of the attribute, in value order.
//
// Each roll is one WeightedChoice pick: one uniform value, two draws of the
// program's generator, so rolls repeat after SeedRandom with the same seed.
#include <array>
#include <cstdint>

// Rows of each weight table.
inline constexpr std::int32_t kLeadershipProfiles = 3;
inline constexpr std::int32_t kExperienceProfiles = 6;
inline constexpr std::int32_t kMotivationProfiles = 6;
inline constexpr std::int32_t kFitnessProfiles = 3;
inline constexpr std::int32_t kSupplyProfiles = 5;

// Leadership -2 to +2, experience and motivation 0 to 5, fitness 0 to 2,
// supply 0 to 4: the weight of value v is column v - lowest.
extern const std::array<std::array<std::int32_t, 5>, kLeadershipProfiles> kLeadershipWeights;
extern const std::array<std::array<std::int32_t, 6>, kExperienceProfiles> kExperienceWeights;
extern const std::array<std::array<std::int32_t, 6>, kMotivationProfiles> kMotivationWeights;
extern const std::array<std::array<std::int32_t, 3>, kFitnessProfiles> kFitnessWeights;
extern const std::array<std::array<std::int32_t, 5>, kSupplyProfiles> kSupplyWeights;

// A value drawn from the profile of the nation's service branch. A nation,
// branch or profile outside the tables draws from profile 0 (the start-up
// data check keeps the program's own tables from naming one).
std::int32_t RollExperience(std::int32_t nation, std::int32_t serviceBranch);
std::int32_t RollMotivation(std::int32_t nation, std::int32_t serviceBranch);
std::int32_t RollFitness(std::int32_t nation, std::int32_t serviceBranch);
std::int32_t RollLeadership(std::int32_t nation, std::int32_t serviceBranch);
std::int32_t RollSupply(std::int32_t nation, std::int32_t serviceBranch);
