#pragma once
// Filling the force purchase record for a date and region: which formation
// types each nation can field in each service branch then, with a ready
// force tree of each. The editor's units panel fills it for the mission's
// date (without random draws), the quick battle set-up for its own choices
// (with them).
#include <cstdint>

#include "unit/ForceNode.h"

struct ForcePurchaseRecord;

// Trees deeper than this are cut off (the start-up check refuses a
// formation that holds itself; a damaged table still cannot recurse
// without end).
inline constexpr int kMostForceTreeDepth = 32;

// The record's entries: for every row of kFormationTypes its availability
// for the build (the second flag with random draws, the first without, and
// a dated availability above 0 at the date) and its composition, each
// formation group replaced by a formation entry of the group's type at the
// date (count 0 when it has none then).
void FillFormationEntries(std::int32_t month, std::int32_t year, std::int32_t region, bool randomDraws,
                          ForcePurchaseRecord& record);

// A formation node of the entry's type, branch and number under parent,
// appended to list, with its composition below it: the entries in order up
// to the first of count 0, each count times. A formation entry becomes a
// child tree, numbered 1, 2, ... when the type built numbers its
// sub-formations and the child is of the next lower echelon class (else
// 0), keeping this branch when the child's type may serve in it (else the
// child type's first branch). Any other entry becomes a leaf of this
// branch; the first child is the headquarters. Leaves are numbered 0 in
// formations above echelon class 4 and for the headquarters; else vehicles
// count 1, 2, ... on their own, batteries and aircraft take 0, and every
// other kind counts on a second count (a pool choice counts as the kind of
// its row's first candidate). Answers the new node.
ForceNode* BuildForceTree(const ForcePurchaseRecord& record, ForceNode* parent, std::int32_t branch,
                          std::int32_t type, std::int32_t number, ForceNodeList& list, int depth = 0);

// Fills the record (already emptied by ClearForceLists, or new): the
// entries, then per nation and service branch the available types that
// name the branch, in row order, and one tree per listed type.
void BuildQuickBattleForces(std::int32_t month, std::int32_t year, std::int32_t region, bool randomDraws,
                            ForcePurchaseRecord& record);
