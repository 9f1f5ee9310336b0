#pragma once
// The five nationalities: their names (the words of the per-nationality
// soldier-name tables) and their profiles, of which start-up reads the
// availability of the fifteen service branches.
#include <cstdint>

constexpr int kNationalityCount = 5;
constexpr int kServiceBranchCount = 15;  // branches 1 to 15

struct NationalityName {
    std::int32_t id;
    char word[16];  // lower case, at most 15 characters
};

extern const NationalityName kNationalityNames[kNationalityCount];

struct ServiceBranchEntry {
    // Non-zero while the nationality can field the branch; start-up lowers
    // it to what the formation types allow.
    std::int32_t availability;
};

struct NationProfile {
    // Entry b - 1 is service branch b.
    ServiceBranchEntry branches[kServiceBranchCount];
};

// The nationality table. Its rows are filled with the units' data; start-up
// may lower availability values.
extern NationProfile kNationProfiles[kNationalityCount];

// The side each nation fights on unless a scenario places it otherwise.
extern const std::int32_t kNationDefaultSides[kNationalityCount];

// Puts every row back to its built-in values (tests).
void ResetNationProfiles();
