/*
 * Turns the formation table into a purchase record for one date and region. The entries are filled
 * first, then the available types are listed per nation and branch, and last each listed type is
 * expanded into a tree. Tree building takes compositions from the record's entries but names,
 * echelons and branches from the static table, so the entries must be complete before the first
 * tree is built.
 */
#include "editor/QuickBattleForces.h"

#include <memory>

#include "unit/DatedValue.h"
#include "unit/ForcePurchaseRecord.h"
#include "unit/FormationTypes.h"
#include "unit/PoolChoices.h"

namespace {

constexpr std::int32_t kGroupKind = 1;
// Formations of this echelon class and below number their elements.
constexpr std::int32_t kMostNumberingEchelon = 4;

bool IsTypeRow(std::int32_t type) { return type >= 0 && type < kFormationTypeCount; }

// A 0 ends the branch list, so whatever follows it is not looked at.
bool NamesBranch(const FormationType& type, std::int32_t branch) {
    for (const std::int32_t own : type.branches) {
        if (own == 0) break;
        if (own == branch) return true;
    }
    return false;
}

// The kind a leaf counts as: a pool choice as its row's first candidate.
std::int32_t NumberingKind(const FormationElement& element) {
    if (element.kind != ForceNodeKind::kPoolChoice) return element.kind;
    // The row is checked before it is used as an index; a choice outside the table keeps its own
    // kind.
    if (element.type < 0 || element.type >= kPoolChoiceCount) return element.kind;
    return kPoolChoices[static_cast<std::size_t>(element.type)].candidates[0].kind;
}

}  // namespace

// Unavailable rows get their composition too, because a tree can reach them as children of an
// available type.
void FillFormationEntries(std::int32_t month, std::int32_t year, std::int32_t region, bool randomDraws,
                          ForcePurchaseRecord& record) {
    for (std::int32_t i = 0; i < kFormationTypeCount; ++i) {
        const FormationType& row = kFormationTypes[i];
        FormationEntry& entry = record.entries[static_cast<std::size_t>(i)];
        entry.type = i;
        const std::uint8_t flag = randomDraws ? row.availableSecond : row.availableFirst;
        entry.available = flag != 0 && DatedValueAt(row.availability, month, year, region) != 0;
        for (int k = 0; k < kFormationElements; ++k) {
            const FormationElement& slot = row.composition[k];
            FormationElement& out = entry.elements[k];
            // Only groups in use are resolved for the date; other slots are copied as they stand.
            // A group of count 3 with pick 12 becomes three formations of type 12, while a
            // negative pick gives count 0, which ends the composition when a tree is built.
            if (slot.count > 0 && slot.kind == kGroupKind) {
                const std::int32_t picked = PickDatedFormationType(slot.type, month, year, region);
                out = FormationElement{picked >= 0 ? slot.count : 0, ForceNodeKind::kFormation, picked, 0};
            } else {
                out = slot;
            }
        }
    }
}

// Adds exactly one node to list; everything below goes into that node's own children. The list
// owns the node, and the plain pointer taken before the move stays valid for the parent links and
// the result.
ForceNode* BuildForceTree(const ForcePurchaseRecord& record, ForceNode* parent, std::int32_t branch,
                          std::int32_t type, std::int32_t number, ForceNodeList& list, int depth) {
    auto owned = std::make_unique<ForceNode>();
    ForceNode* node = owned.get();
    node->kind = ForceNodeKind::kFormation;
    node->type = type;
    node->serviceBranch = branch;
    node->number = number;
    node->parent = parent;
    node->expanded = false;
    list.push_back(std::move(owned));
    // The node is already in the list here, so an unknown type or a node at the depth limit stays
    // as a formation without children and the result is never null.
    if (!IsTypeRow(type) || depth >= kMostForceTreeDepth) return node;

    const FormationType& own = kFormationTypes[type];
    const std::int32_t echelon = own.echelonClass;
    // The three counts belong to this formation alone; each child tree starts its own.
    std::int32_t subformations = 0;
    std::int32_t vehicles = 0;
    std::int32_t others = 0;
    for (const FormationElement& slot : record.entries[static_cast<std::size_t>(type)].elements) {
        if (slot.count < 1) break;
        for (std::int32_t n = 0; n < slot.count; ++n) {
            if (slot.kind == ForceNodeKind::kFormation) {
                if (!IsTypeRow(slot.type)) continue;
                const FormationType& child = kFormationTypes[slot.type];
                std::int32_t childNumber = 0;
                // In a numbering formation of class 4, children of classes 3, 2 and 3 get 1, 0 and
                // 2: the class 2 child does not use up a number.
                if (own.numbered != 0 && child.echelonClass == echelon - 1) childNumber = ++subformations;
                const std::int32_t childBranch = NamesBranch(child, branch) ? branch : child.branches[0];
                BuildForceTree(record, node, childBranch, slot.type, childNumber, node->children, depth + 1);
                continue;
            }
            auto leaf = std::make_unique<ForceNode>();
            leaf->kind = slot.kind;
            leaf->type = slot.type;
            leaf->serviceBranch = branch;
            leaf->crewTeamType = slot.extra;
            leaf->parent = node;
            // Must be read before the leaf is appended. Only the first child can pass, so a first
            // slot of count 3 gives one headquarters and two ordinary leaves, and a formation in
            // first place means no leaf here is one.
            leaf->headquarters = node->children.empty();
            if (echelon > kMostNumberingEchelon || leaf->headquarters) {
                leaf->number = 0;
            } else {
                // After the headquarters, the kinds vehicle, battery, vehicle give 1, 0, 2.
                const std::int32_t kind = NumberingKind(slot);
                if (kind == ForceNodeKind::kVehicle) {
                    leaf->number = ++vehicles;
                } else if (kind == ForceNodeKind::kBattery || kind == ForceNodeKind::kAircraft) {
                    leaf->number = 0;
                } else {
                    leaf->number = ++others;
                }
            }
            node->children.push_back(std::move(leaf));
        }
    }
    return node;
}

// Lists and trees are appended to, so a record that still holds earlier ones would end up with
// both.
void BuildQuickBattleForces(std::int32_t month, std::int32_t year, std::int32_t region, bool randomDraws,
                            ForcePurchaseRecord& record) {
    FillFormationEntries(month, year, region, randomDraws, record);
    for (std::int32_t i = 0; i < kFormationTypeCount; ++i) {
        // This keeps a type out of the purchase lists only; it can still appear inside another
        // type's tree.
        if (!record.entries[static_cast<std::size_t>(i)].available) continue;
        const FormationType& type = kFormationTypes[i];
        if (type.nationality < 0 || type.nationality >= ForcePurchaseRecord::kNationSlots) continue;
        for (const std::int32_t branch : type.branches) {
            if (branch == 0) break;
            // Both indexes are checked before the slot is touched; branch slot 0 is never filled,
            // as 0 ends the list.
            if (branch < 1 || branch >= ForcePurchaseRecord::kBranchSlots) continue;
            record.slots[type.nationality][branch].formationTypes.push_back(i);
        }
    }
    for (auto& nation : record.slots) {
        for (std::int32_t branch = 1; branch < ForcePurchaseRecord::kBranchSlots; ++branch) {
            ForcePurchaseRecord::Slot& slot = nation[branch];
            // One root per listed type, in the same order, keeps trees[k] matched to
            // formationTypes[k] in a slot that started empty. Roots have no parent and number 0.
            for (const std::int32_t type : slot.formationTypes) BuildForceTree(record, nullptr, branch, type, 0, slot.trees);
        }
    }
}
