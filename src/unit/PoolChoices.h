#pragma once
// The pool choices: a node of kind 3 names a row, and is prepared into one
// of the row's candidates (ForceNode::ResolvePoolChoice) by its equipment
// quality. A candidate is a vehicle, squad, team or battery type, flagged
// when it is the row's low-grade pick, with the crew it brings: 0 none, -1
// or -2 a crew selector's first or second team type (kCrewSelectors), a
// team type 1 to 456 taken as it is.
//
// Rows whose same-choice flag is set draw from one seed per preparation, so
// that every node of the row and of equal quality gets the same element.
#include <array>
#include <cstdint>

struct PoolCandidate {
    std::int32_t kind = 0;  // 4 vehicle, 5 squad, 6 team, 9 battery
    std::int32_t type = 0;  // row of the kind's type table
    bool lowGrade = false;
    std::int32_t crewMarker = 0;

    bool operator==(const PoolCandidate&) const = default;
};

constexpr int kPoolChoiceCount = 63;
constexpr int kPoolChoiceCandidates = 7;

struct PoolChoiceRow {
    std::int32_t index = 0;  // the row's own position
    bool sameChoice = false;
    // The first entry of kind 0 ends the list.
    PoolCandidate candidates[kPoolChoiceCandidates] = {};
};

// Row 0 is empty.
extern const std::array<PoolChoiceRow, kPoolChoiceCount> kPoolChoices;

// The crew team types a generated vehicle node's crew selector (its crew
// team type 458 to 463) gives for the crew markers -1 and -2.
struct CrewSelector {
    std::int32_t selector = 0;
    std::int32_t forFirstMarker = 0;
    std::int32_t forSecondMarker = 0;
};
constexpr int kCrewSelectorCount = 6;
extern const std::array<CrewSelector, kCrewSelectorCount> kCrewSelectors;

// The largest team type a crew marker or a node's crew may name as it is.
constexpr std::int32_t kMostCrewTeamType = 456;

// The crew team type a node carrying crewTeamType gets with a candidate of
// the crew marker: a value of 0 or below becomes the marker when that lies
// in 0 to 456 (else 0); 1 to 456 stays; a selector 458 to 463 becomes its
// team type for a marker of -1 or -2 (else 0); anything else 0.
std::int32_t ResolveCrewTeamType(std::int32_t crewTeamType, std::int32_t crewMarker);
