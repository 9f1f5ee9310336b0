#pragma once
// The blast groups of the warhead kinds (WarheadType::kind): how a round's
// filler behaves when it meets a wall. Groups 0 and 1 are the explosive
// groups: a round of such a kind that carries filler bursts on the wall
// it meets (and never glances off walls or buildings).
//
// The table has rows for kinds 0 to 7; the warhead table also names kinds 8
// to 11 (its special kinds), which take the last rows' group 6, so no kind
// reads past the table.
#include <array>
#include <cstdint>

struct WarheadKindGroup {
    std::int32_t blastGroup;
};

inline constexpr std::int32_t kWarheadKindGroupCount = 8;
extern const std::array<WarheadKindGroup, kWarheadKindGroupCount> kWarheadKindGroups;

// The group of warhead kind `kind`: its row for 0 to 7, 6 for every other
// kind (the special kinds 8 to 11 and anything beyond).
std::int32_t BlastGroupOfWarheadKind(std::int32_t kind);
