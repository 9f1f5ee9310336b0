// The attributes of a force node that are rolled from its nation's profile.
#include "unit/AttributeRolls.h"
#include "unit/ForceNode.h"
#include "unit/FormationTypes.h"

// Walks up from the node itself and stops at the first formation, whose type alone decides the
// nation: a type outside the table gives 0 even if a formation higher up has one. The service is
// the node's own, not the formation's.
void ForceNode::GetNationAndService(std::int32_t& nation, std::int32_t& service) const {
    nation = 0;
    service = serviceBranch;
    for (const ForceNode* at = this; at != nullptr; at = at->parent) {
        if (at->kind != ForceNodeKind::kFormation) continue;
        if (at->type >= 0 && at->type < kFormationTypeCount) nation = kFormationTypes[at->type].nationality;
        return;
    }
}

namespace {

// The value, or the roll of the node's profile when it is the marker.
template <class RollFunction>
std::int32_t ValueOrRoll(std::int32_t value, std::int32_t marker, const ForceNode& node, RollFunction roll) {
    // A plain value returns before the roll function runs, so it uses up no draws of the
    // generator.
    if (value != marker) return value;
    std::int32_t nation = 0;
    std::int32_t service = 0;
    node.GetNationAndService(nation, service);
    return roll(nation, service);
}

}  // namespace

void UnitAttributes::SetExperience(std::int32_t value, const ForceNode& node) {
    experience = ValueOrRoll(value, kRollExperience, node, RollExperience);
}

void UnitAttributes::SetMotivation(std::int32_t value, const ForceNode& node) {
    motivation = ValueOrRoll(value, kRollMotivation, node, RollMotivation);
}

void UnitAttributes::SetFitness(std::int32_t value, const ForceNode& node) {
    fitness = ValueOrRoll(value, kRollFitness, node, RollFitness);
}

void UnitAttributes::SetSupply(std::int32_t value, const ForceNode& node) {
    supply = ValueOrRoll(value, kRollSupply, node, RollSupply);
}

void UnitAttributes::SetLeadership(std::int32_t valuePlusTwo, const ForceNode& node) {
    // Below 5 the value is shifted, so 3 is stored as 1; 5 and above ask for a roll, whose result
    // is stored without a shift.
    if (valuePlusTwo < kRollLeadership) {
        leadership = valuePlusTwo - 2;
        return;
    }
    std::int32_t nation = 0;
    std::int32_t service = 0;
    node.GetNationAndService(nation, service);
    leadership = RollLeadership(nation, service);
}

void UnitAttributes::RollMarkers(const ForceNode& node) {
    // The order matters: each roll draws from the generator, so a swap would change the results
    // for the same seed.
    SetExperience(experience, node);
    SetMotivation(motivation, node);
    SetFitness(fitness, node);
    // The setter expects the shifted form: a stored 3 is passed as 5 and rolled, a stored -2 as 0
    // and kept.
    SetLeadership(leadership + 2, node);
    SetSupply(supply, node);
}

bool UnitAttributes::HasRollMarker() const {
    return experience == kRollExperience || motivation == kRollMotivation || fitness == kRollFitness ||
           leadership + 2 >= kRollLeadership || supply == kRollSupply;
}
