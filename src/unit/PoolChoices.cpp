/*
 * Turns a pool-choice node into a concrete element by editing the node in place.
 * ForceNode::ResolvePoolChoice uses the node's type as a row number, takes the candidates from the
 * purchase record and only the same-choice flag from the table here, then picks by equipment
 * quality. The pick overwrites the node's kind and type, and its crew goes through
 * ResolveCrewTeamType and the selector table. Rows that must agree share a seed through the
 * caller's map, so one map has to serve all the nodes of a preparation.
 */
#include "unit/PoolChoices.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "unit/ForceNode.h"
#include "unit/ForcePurchaseRecord.h"

namespace {

// The list may hold at most kPoolChoiceCandidates entries, since nothing here checks the bound.
// Entries not given keep kind 0 and so end the list; the longest rows below use six of the seven.
constexpr PoolChoiceRow Row(std::int32_t index, bool same, std::initializer_list<PoolCandidate> candidates) {
    PoolChoiceRow row;
    row.index = index;
    row.sameChoice = same;
    int i = 0;
    for (const PoolCandidate& candidate : candidates) row.candidates[i++] = candidate;
    return row;
}

}  // namespace

// Row n must stand at position n, because a node's type is used directly as the subscript.
const std::array<PoolChoiceRow, kPoolChoiceCount> kPoolChoices = {{
    Row(0, false, {}),
    Row(1, false, {{5, 7, false, 0}, {5, 9, false, 0}, {5, 8, true, 0}}),
    Row(2, false, {{6, 40, false, 0}, {6, 41, true, 0}}),
    Row(3, false, {{6, 30, false, 0}, {6, 31, false, 0}}),
    Row(4, false, {{4, 3, false, 0}, {4, 2, false, 0}}),
    Row(5, false, {{4, 45, false, 0}, {4, 44, false, 0}}),
    Row(6, false, {{4, 8, false, 0}, {4, 58, true, 0}}),
    Row(7, true, {{4, 1, false, 0}, {4, 34, false, 0}, {4, 36, true, 0}, {4, 31, true, 0}}),
    Row(8, true, {{4, 37, false, 0}, {4, 35, false, 0}, {4, 1, true, 0}, {4, 34, true, 0}, {4, 36, true, 0}, {4, 31, true, 0}}),
    Row(9, true, {{4, 39, false, 0}, {4, 38, true, 0}}),
    Row(10, true, {{4, 43, false, 0}, {4, 42, true, 0}}),
    Row(11, true, {{4, 41, false, 0}, {4, 40, true, 0}}),
    Row(12, false, {{9, 4, false, 0}, {9, 2, true, 0}}),
    Row(13, false, {{9, 5, false, 0}, {9, 4, true, 0}}),
    Row(14, false, {{5, 20, false, 0}, {5, 21, false, 0}, {5, 22, true, 0}}),
    Row(15, true, {{4, 33, false, 0}, {4, 32, true, 0}}),
    Row(16, true, {{4, 6, false, 0}, {4, 49, true, 0}}),
    Row(17, true, {{4, 51, false, 0}, {4, 50, true, 0}}),
    Row(18, true, {{4, 53, false, 0}, {4, 52, true, 0}}),
    Row(19, true, {{4, 9, false, 0}, {4, 62, true, 0}}),
    Row(20, false, {{4, 8, false, 0}, {4, 60, false, 0}}),
    Row(21, false, {{4, 55, false, 0}, {4, 60, true, 0}}),
    Row(22, false, {{4, 55, false, 0}, {4, 8, true, 0}}),
    Row(23, false, {{4, 56, false, 0}, {4, 55, true, 0}}),
    Row(24, false, {{6, 224, false, 0}, {6, 225, true, 0}}),
    Row(25, false, {{4, 86, false, 0}, {4, 17, false, 0}, {4, 16, false, 0}, {4, 90, true, 0}, {4, 91, true, 0}, {4, 94, true, 0}}),
    Row(26, true, {{4, 68, false, 0}, {4, 65, true, 0}}),
    Row(27, true, {{4, 69, false, 0}, {4, 66, true, 0}}),
    Row(28, true, {{4, 70, false, 0}, {4, 67, true, 0}}),
    Row(29, true, {{4, 72, false, 0}, {4, 71, true, 0}}),
    Row(30, true, {{4, 74, false, 0}, {4, 73, true, 0}}),
    Row(31, true, {{4, 83, false, 0}, {4, 79, false, 0}, {4, 15, true, 0}}),
    Row(32, true, {{4, 82, false, 0}, {4, 78, false, 0}, {4, 14, true, 0}}),
    Row(33, true, {{4, 85, false, 0}, {4, 81, false, 0}, {4, 77, true, 0}}),
    Row(34, true, {{4, 84, false, 0}, {4, 80, false, 0}, {4, 76, true, 0}}),
    Row(35, true, {{4, 78, false, 0}, {4, 14, true, 0}}),
    Row(36, true, {{4, 10, false, 0}, {4, 64, true, 0}}),
    Row(37, true, {{4, 110, false, -1}, {4, 109, false, -1}, {4, 108, false, -1}}),
    Row(38, true, {{4, 107, false, -1}, {4, 105, false, -2}, {4, 100, false, -2}, {4, 22, true, -1}, {4, 106, true, -1}}),
    Row(39, true, {{4, 21, false, -1}, {4, 104, false, -2}, {4, 103, true, -2}, {4, 102, true, -2}, {4, 99, true, -2}}),
    Row(40, true, {{4, 98, false, 0}, {4, 97, false, 0}}),
    Row(41, true, {{4, 115, false, 0}, {4, 113, true, 0}}),
    Row(42, true, {{4, 114, false, 0}, {4, 23, true, 0}}),
    Row(43, true, {{4, 113, false, 0}, {4, 112, true, 0}}),
    Row(44, true, {{4, 23, false, 0}, {4, 111, true, 0}}),
    Row(45, true, {{4, 121, false, 0}, {4, 120, true, 0}}),
    Row(46, true, {{5, 64, false, 0}, {5, 60, true, 0}}),
    Row(47, true, {{5, 66, false, 0}, {5, 62, true, 0}}),
    Row(48, true, {{5, 65, false, 0}, {5, 61, true, 0}}),
    Row(49, true, {{5, 63, false, 0}, {5, 59, false, 0}, {5, 54, false, 0}, {5, 58, true, 0}}),
    Row(50, true, {{5, 57, false, 0}, {5, 52, false, 0}, {5, 55, true, 0}, {5, 50, true, 0}}),
    Row(51, true, {{5, 58, false, 0}, {5, 53, false, 0}, {5, 56, true, 0}, {5, 51, true, 0}}),
    Row(52, true, {{5, 55, false, 0}, {5, 50, true, 0}}),
    Row(53, false, {{6, 288, false, 0}, {6, 289, false, 0}, {6, 290, false, 0}}),
    Row(54, false, {{6, 307, false, 0}, {6, 308, false, 0}, {6, 309, false, 0}}),
    Row(55, false, {{6, 349, false, 0}, {6, 350, false, 0}, {6, 348, false, 0}, {6, 345, true, 0}, {6, 346, true, 0}, {6, 347, true, 0}}),
    Row(56, false, {{6, 380, false, 0}, {6, 379, true, 0}}),
    Row(57, false, {{6, 413, false, 0}, {6, 398, false, 0}, {6, 393, true, 0}, {6, 390, true, 0}}),
    Row(58, false, {{6, 291, false, 0}, {6, 292, false, 0}, {6, 293, false, 0}}),
    Row(59, false, {{6, 310, false, 0}, {6, 311, false, 0}, {6, 312, false, 0}}),
    Row(60, false, {{6, 355, false, 0}, {6, 356, false, 0}, {6, 354, false, 0}, {6, 351, true, 0}, {6, 352, true, 0}, {6, 353, true, 0}}),
    Row(61, false, {{6, 300, false, 0}, {6, 301, true, 0}}),
    Row(62, false, {{5, 35, false, 0}, {5, 36, true, 0}}),
}};

const std::array<CrewSelector, kCrewSelectorCount> kCrewSelectors = {{
    {458, 435, 434},
    {459, 439, 438},
    {460, 437, 436},
    {461, 441, 440},
    {462, 445, 444},
    {463, 447, 446},
}};

// Examples: selector 460 with marker -2 gives 436, a plain 120 stays 120 whatever the marker, and
// 457 matches no selector and gives 0.
std::int32_t ResolveCrewTeamType(std::int32_t crewTeamType, std::int32_t crewMarker) {
    // Negative markers mean something only to a selector, so a node without a crew type gets 0
    // here, not -1 or -2.
    if (crewTeamType <= 0) return crewMarker >= 0 && crewMarker <= kMostCrewTeamType ? crewMarker : 0;
    if (crewTeamType <= kMostCrewTeamType) return crewTeamType;
    for (const CrewSelector& selector : kCrewSelectors) {
        if (selector.selector != crewTeamType) continue;
        if (crewMarker == -1) return selector.forFirstMarker;
        if (crewMarker == -2) return selector.forSecondMarker;
        // A selector meeting a marker of 0 or above yields no crew.
        return 0;
    }
    return 0;
}

namespace {

// trunc(u x count) of a fresh uniform value, held inside the list.
std::size_t DrawIndex(std::size_t count) {
    const float u = RandomUniform();
    const auto index = static_cast<std::size_t>(u * static_cast<float>(count));
    // Guards the top end: with count 3, u = 0.7 gives index 2, and a u that reached 1.0 would give
    // 3, one past the end. The count must be at least 1, or count - 1 wraps around.
    return std::min(index, count - 1);
}

}  // namespace

void ForceNode::ResolvePoolChoice(const ForcePurchaseRecord& record, PoolSeedMap& seeds) {
    // Row 0 and types outside the table leave the node untouched; the test also guards both
    // subscripts below.
    if (kind != ForceNodeKind::kPoolChoice || type < 1 || type >= kPoolChoiceCount) return;
    const std::vector<PoolCandidate>& offered = record.poolCandidates[static_cast<std::size_t>(type)];
    if (offered.empty()) return;
    // The first node of the row stores a seed and later ones restart the generator from it, so
    // their draws repeat. The picks agree only for equal quality and equal offers, as the number
    // and use of the draws depend on both.
    if (kPoolChoices[static_cast<std::size_t>(type)].sameChoice) {
        const auto at = seeds.find(type);
        if (at != seeds.end()) {
            SeedRandom(at->second);
        } else {
            const std::uint32_t seed = RandomSeedValue();
            seeds[type] = seed;
            SeedRandom(seed);
        }
    }
    std::vector<const PoolCandidate*> low;
    std::vector<const PoolCandidate*> regular;
    // Both lists keep the offered order, which matters below where the first or last entry is
    // taken. They point into the record, so overwriting the node later does not disturb the pick.
    for (const PoolCandidate& candidate : offered) (candidate.lowGrade ? low : regular).push_back(&candidate);

    std::int32_t quality = attributes.equipmentQuality;
    // Quality 1 is settled by an even draw: u below 0.5 becomes quality 0, the rest quality 2.
    // This draw comes before the one for the index.
    if (quality == 1) {
        const float u = RandomUniform();
        quality = static_cast<std::int32_t>(u * 2.0f) == 0 ? 0 : 2;
    }
    const PoolCandidate* answer = nullptr;
    if (quality == 0) {
        // With no low-grade entry the last regular one stands in; it exists because the offer is
        // not empty.
        answer = low.empty() ? regular.back() : low[DrawIndex(low.size())];
    } else if (regular.empty()) {
        answer = low.front();
    } else if (quality == 4) {
        answer = regular.front();
    } else {
        std::size_t index = DrawIndex(regular.size());
        // The higher of two draws favours later entries: among three, the chances are 1/9, 3/9 and
        // 5/9 from first to last. Other qualities that reach this branch draw once, evenly.
        if (quality == 2) {
            const std::size_t second = DrawIndex(regular.size());
            index = std::max(index, second);
        }
        answer = regular[index];
    }
    kind = answer->kind;
    type = answer->type;
    // Reads the node's own crew value before replacing it, since that value decides whether the
    // candidate's marker counts.
    crewTeamType = ResolveCrewTeamType(crewTeamType, answer->crewMarker);
}
