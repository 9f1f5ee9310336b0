// The force tree's operations for the scenario editor and the quick-battle
// set-up: attributes over a subtree, enabling, the group bytes of the
// leaves, and preparing generated nodes.
#include <algorithm>
#include <optional>

#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "unit/ForceNode.h"
#include "unit/ForcePurchaseRecord.h"

// Sets the node first, then its whole subtree. An unknown attribute number returns before the
// descent, so nothing changes.
void ForceNode::SetAttributeRecursive(std::int32_t attribute, std::int32_t value) {
    switch (attribute) {
        case 0: attributes.SetExperience(value, *this); break;
        case 1: attributes.SetMotivation(value, *this); break;
        case 2: attributes.SetLeadership(value, *this); break;
        case 3: attributes.SetEquipmentQuality(value); break;
        case 4: attributes.SetFitness(value, *this); break;
        case 5: attributes.SetSupply(value, *this); break;
        case 6: attributes.SetHeadcount(value); break;
        case 7: attributes.SetPurchaseState(value); break;
        default: return;
    }
    for (const auto& child : children) child->SetAttributeRecursive(attribute, value);
}

// Appends parents before their children and does not clear out first. The pointers are views, good
// only while the tree keeps its nodes.
void ForceNode::CollectSubtree(std::vector<ForceNode*>& out) {
    out.push_back(this);
    for (const auto& child : children) child->CollectSubtree(out);
}

// Overwrites each flag below, so a mixed choice of enabled and disabled nodes is lost.
void ForceNode::SetEnabledRecursive(bool enabled) {
    disabled = !enabled;
    for (const auto& child : children) child->SetEnabledRecursive(enabled);
}

// Leaves keep their flags and decide; each inner node's flag is worked out again from the bottom
// up, enabled when anything below it is.
bool ForceNode::RefreshEnabled() {
    if (children.empty()) return !disabled;
    bool any = false;
    // Every child is refreshed, also after one was found enabled.
    for (const auto& child : children) any = child->RefreshEnabled() || any;
    disabled = !any;
    return any;
}

// Only leaves are compared; the bytes of inner nodes are ignored. A which outside 0 to 2 matches
// nothing.
bool ForceNode::AnyLeafByteEquals(std::uint8_t value, std::int32_t which) const {
    if (which < 0 || which > 2) return false;
    if (children.empty()) return groupBytes[which] == value;
    return std::any_of(children.begin(), children.end(),
                       [&](const auto& child) { return child->AnyLeafByteEquals(value, which); });
}

// Leaves of 2 and 2 give 2; leaves of 2 and 3 give -1. A byte is never negative, so -1 can stand
// for both mixed leaves and a bad which. Disabled leaves count too.
std::int32_t ForceNode::CommonLeafByte(std::int32_t which) const {
    if (which < 0 || which > 2) return -1;
    if (children.empty()) return groupBytes[which];
    std::optional<std::int32_t> common;
    for (const auto& child : children) {
        const std::int32_t value = child->CommonLeafByte(which);
        if (value == -1 || (common && *common != value)) return -1;
        common = value;
    }
    return common.value_or(-1);
}

// Looks one level down: an enabled child that has children but whose first one is disabled.
bool ForceNode::HasHeadlessSubformation() const {
    return std::any_of(children.begin(), children.end(), [](const auto& child) {
        return !child->disabled && !child->children.empty() && child->children.front()->disabled;
    });
}

bool ForceNode::HasGrandchildren() const {
    return std::any_of(children.begin(), children.end(), [](const auto& child) { return !child->children.empty(); });
}

std::int32_t ForceNode::CountEnabledChildren(bool leavesOnly) const {
    return static_cast<std::int32_t>(std::count_if(children.begin(), children.end(), [&](const auto& child) {
        return !child->disabled && (!leavesOnly || child->children.empty());
    }));
}

// Reads leaf flags only, so the answer holds even when inner flags have not been refreshed.
bool ForceNode::HasEnabledLeaf() const {
    if (children.empty()) return !disabled;
    return std::any_of(children.begin(), children.end(), [](const auto& child) { return child->HasEnabledLeaf(); });
}

// Copies the node's own values; its id, children and campaign data are left alone, and Prepare
// deals with the id and campaign itself.
void ForceNode::CopyFrom(const ForceNode& other) {
    kind = other.kind;
    type = other.type;
    serviceBranch = other.serviceBranch;
    crewTeamType = other.crewTeamType;
    number = other.number;
    flagB = other.flagB;
    flagC = other.flagC;
    attributes = other.attributes;
    location = other.location;
    seedA = other.seedA;
    seedB = other.seedB;
    loadTransport = other.loadTransport;
    extraLocationCount = other.extraLocationCount;
    std::copy(std::begin(other.extraLocations), std::end(other.extraLocations), std::begin(extraLocations));
    std::copy(std::begin(other.groupBytes), std::end(other.groupBytes), std::begin(groupBytes));
    name = other.name;
    created = other.created;
    disabled = other.disabled;
    headquarters = other.headquarters;
}

namespace {

// The set-up grid: cells of 8 m, 25 half-columns to a row.
constexpr float kGridCell = 8.0f;

// Successive counters step two half-columns and wrap into the next row: counter 0 gives t 1, r 1;
// counter 12 gives t 25, r 1; counter 13 gives t 2, r 2. The odd row length shifts neighbouring
// rows against each other. With draws from 0 to 1, counter 0 lands at x 11.2 to 12.8 and y 11.6 to
// 12.4.
void PlaceOnSetupGrid(EditorLocation& location, std::int32_t counter) {
    const std::int32_t r = (2 * counter) / 25 + 1;
    const std::int32_t t = (2 * counter + 1 - 25 * (r - 1)) % 75;
    const float u1 = RandomUniform();
    const float u2 = RandomUniform();
    location.x = kGridCell * (static_cast<float>(t) + 0.4f + 0.2f * u1);
    location.y = kGridCell * (static_cast<float>(r) + 0.45f + 0.1f * u2);
    location.kind = 0;
    location.facing = 0.0f;
    location.storey = 0;
    location.hidden = false;
    location.deployed = true;
}

// Kinds refused here get no grid place and use up no counter value.
bool HasOwnLocation(std::int32_t kind) {
    return kind != ForceNodeKind::kFormation && kind != ForceNodeKind::kBattery &&
           kind != ForceNodeKind::kAircraft;
}

}  // namespace

// Works in two ways. With a template it copies that one node's values and leaves the children to
// the caller; without one it sets fresh attributes and prepares the whole subtree. Both ways give
// a new id, new seeds and, for kinds that have one, a new grid place.
void ForceNode::Prepare(PoolSeedMap* seeds, const ForcePurchaseRecord* record, ForcePrepareValues* setup,
                        ForcePrepareValues& defaults, const ForceNode* templateNode) {
    PoolSeedMap ownSeeds;
    // The map made by the topmost call is handed down, so pool choices throughout the subtree
    // share it.
    if (seeds == nullptr) seeds = &ownSeeds;
    if (templateNode != nullptr) {
        CopyFrom(*templateNode);
        flagC = false;
        campaign.id = templateNode->campaign.id;
        campaign.enabled = templateNode->campaign.enabled;
        campaign.first = static_cast<std::int8_t>(templateNode->attributes.supply);
        campaign.second = static_cast<std::int8_t>(templateNode->attributes.purchaseState);
        campaign.name = templateNode->campaign.name;
    }
    TakeNextId();
    // These resets must follow CopyFrom, which would otherwise bring back the template's extra
    // locations, seeds and group bytes.
    extraLocationCount = 0;
    seedA = static_cast<std::int32_t>(RandomSeedValue());
    seedB = static_cast<std::int32_t>(RandomSeedValue());
    std::fill(std::begin(groupBytes), std::end(groupBytes), std::uint8_t{0});
    ForcePrepareValues& values = setup != nullptr ? *setup : defaults;
    // The counter is advanced in the caller's object, so later nodes and later calls go on to the
    // next cells instead of starting over.
    if (HasOwnLocation(kind)) PlaceOnSetupGrid(location, values.elementCounter++);
    if (templateNode == nullptr) {
        loadTransport = true;
        // Seeding comes before the setters, so what they draw from this generator follows from the
        // stored seedA.
        SeedRandom(static_cast<std::uint32_t>(seedA));
        attributes.SetExperience(values.experience, *this);
        // Without a setup, defaults supplies only experience, equipment quality, fitness and
        // supply; motivation is rolled, and leadership, headcount and purchase state take fixed
        // values.
        attributes.SetMotivation(setup != nullptr ? values.motivation : UnitAttributes::kRollMotivation, *this);
        attributes.SetEquipmentQuality(values.equipmentQuality);
        attributes.SetFitness(values.fitness, *this);
        attributes.SetLeadership(setup != nullptr ? values.leadershipPlusTwo : 3, *this);
        attributes.SetHeadcount(setup != nullptr ? values.headcount : 5);
        attributes.SetSupply(values.supply, *this);
        attributes.SetPurchaseState(setup != nullptr ? values.purchaseState : 3);
    }
    // Runs before the loop over the children, which then walks the list as this call leaves it.
    if (kind == ForceNodeKind::kPoolChoice && record != nullptr) ResolvePoolChoice(*record, *seeds);
    if (templateNode == nullptr) {
        for (const auto& child : children) child->Prepare(seeds, record, setup, defaults, nullptr);
    }
}
