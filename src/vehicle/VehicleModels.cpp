// A vehicle's models: one tree of rigid parts per level of detail, sorted by
// part name into the lists its pose and drawing use, and the choice of its
// optional and decorative parts.
//
// The choices are decorative but must come out alike on every machine and
// after a reload: they draw from the shared generator seeded with the
// vehicle's cosmetic seed alone, and the generator is reseeded with a fresh
// seed afterwards so that the choices leave no mark on what follows.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string>

#include "battle/Battle.h"
#include "model/RigidMesh.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "platform/ResourceManager.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Counts the variants beside the base model, so a vehicle has at most six levels of detail: the
// base and variants 1 to 5.
constexpr std::int32_t kMaxModelVariants = 5;
// How much of a wheel's radius the suspension may travel.
constexpr float kSuspensionShare = 0.36f;
// A wheel whose lowest point is this high above the origin is not sprung.
constexpr float kUnsprungHeight = 0.1f;
// The chance a stowage ("gear") part is kept.
constexpr float kGearKeptChance = 0.33f;

// A null node, or one without a current mesh, gives kNone, which is static so that the returned
// reference outlives the call. Any other reference points into the mesh, so a caller that removes
// the node and still needs the name has to copy it first, as ChooseOptionalParts does.
const std::string& NameOf(const ModelNode* node) {
    static const std::string kNone;
    const RigidMesh* mesh = node != nullptr ? node->CurrentMesh() : nullptr;
    return mesh != nullptr ? mesh->name : kNone;
}

// Starting rfind at position 0 lets it match only there, so the rest of the name is not searched.
bool Begins(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// The integer at the offset of the name (0 when none begins there).
std::int32_t NumberAt(const std::string& name, std::size_t offset) {
    if (offset >= name.size()) return 0;
    // strtol stops at the first character that is no digit and gives 0 when it finds no number:
    // "wheel12_a" at offset 5 yields 12, "wheel_a" yields 0.
    return static_cast<std::int32_t>(std::strtol(name.c_str() + offset, nullptr, 10));
}

// The side of a part: the y of its mesh's centre (0 or more: left).
bool OnLeft(const ModelNode* node) {
    // A node without a mesh counts as left, so a track or wheel always lands in exactly one of the
    // two side lists.
    const RigidMesh* mesh = node->CurrentMesh();
    return mesh == nullptr || mesh->nodeBounds.sphere.centre.y >= 0.0f;
}

// The dischargers' firing order: names with '-' or '_' as their sixth
// character last, then numbered ones, then by descending bytes.
bool DischargerBefore(const ModelNode* a, const ModelNode* b) {
    const std::string& x = NameOf(a);
    const std::string& y = NameOf(b);
    const char xc = x.size() > 5 ? x[5] : '\0';
    const char yc = y.size() > 5 ? y[5] : '\0';
    // Testing x first makes two such names answer false both ways. They then count as equal, which
    // std::stable_sort needs for a consistent ordering, and stay in tree order.
    if (xc == '-' || xc == '_') return false;
    if (yc == '-' || yc == '_') return true;
    const bool xd = std::isdigit(static_cast<unsigned char>(xc)) != 0;
    const bool yd = std::isdigit(static_cast<unsigned char>(yc)) != 0;
    if (xd != yd) return xd;
    // Bytes are compared, not numbers: "smoke3" precedes "smoke2", and "smoke2" precedes
    // "smoke10". TrimSmokeParts removes from the back of this order, so the parts placed last here
    // are the first to go.
    return x > y;
}

// Removes every node of the level whose name begins with one of the
// prefixes, collecting the nodes again after each removal.
void RemoveNodesBeginning(VehicleModelState& model, std::initializer_list<const char*> prefixes) {
    if (model.root == nullptr) return;
    // Removing a node takes the nodes below it along, so pointers from an earlier collection may
    // no longer be valid. Each pass therefore removes one node at most and starts again from the
    // root.
    for (;;) {
        std::vector<ModelNode*> nodes;
        model.root->CollectNodes(nodes, nullptr);
        ModelNode* found = nullptr;
        for (ModelNode* node : nodes) {
            // The root is passed over even if its name matches, as the level's whole tree hangs
            // from it.
            if (node == model.root.get()) continue;
            const std::string& name = NameOf(node);
            for (const char* prefix : prefixes) {
                if (Begins(name, prefix)) found = node;
            }
            if (found != nullptr) break;
        }
        // A refused removal must end the loop too: the next pass would find the same node again
        // and never finish.
        if (found == nullptr || !model.RemovePart(found)) return;
    }
}

// The group of an option part: the text before its last "-option".
bool OptionGroup(const std::string& name, std::string& group) {
    // "turret-option2" belongs to group "turret". Searching from the end matters for a name such
    // as "a-option1-option2", whose group is "a-option1".
    const std::size_t at = name.rfind("-option");
    if (at == std::string::npos) return false;
    group = name.substr(0, at);
    return true;
}

}  // namespace

// Rebuilds the levels from nothing in three stages: load a tree per level, remove the parts that
// are not to exist, then sort the remaining nodes into each level's lists. Without a type the
// vehicle is left with no levels. modelFound_ reports only whether the base model exists; the
// trees are loaded either way.
void Vehicle::LoadModels() {
    lodModels.clear();
    posedFlags.clear();
    modelFound_ = false;
    if (type == nullptr) return;
    const std::string base = type->modelName;
    ResourceManager* resources = gEnvironment != nullptr ? &gEnvironment->Resources() : nullptr;
    modelFound_ = resources != nullptr && resources->HasMdrModel(base);
    std::int32_t found = 1;
    // Stops at the first missing variant, so a gap hides the variants after it: with 1, 2 and 4
    // present, found ends at 3.
    while (found <= kMaxModelVariants && resources != nullptr) {
        std::string name = base;
        AppendLodSuffix(name, found);
        if (!resources->HasMdrModel(name)) break;
        ++found;
    }
    // With no variants found is 1, giving two levels that both use variant 0. With two variants
    // found is 3, giving four levels that use 0, 1, 2 and 2. With all five found is 6, giving six
    // levels without a repeat.
    const std::int32_t levels = std::min(found, kMaxModelVariants) + 1;
    lodModels.resize(static_cast<std::size_t>(levels));
    posedFlags.assign(static_cast<std::size_t>(levels), 0);
    for (std::int32_t level = 0; level < levels; ++level) {
        // The last level repeats the last variant when fewer than all exist.
        std::int32_t variant = level;
        if (level == levels - 1 && found <= kMaxModelVariants) variant = level - 1;
        std::string name = base;
        AppendLodSuffix(name, variant);
        auto root = std::make_unique<ModelNode>();
        root->Load(name, false);
        lodModels[static_cast<std::size_t>(level)].root = std::move(root);
    }
    // Both removals run before the lists are filled, so that the lists hold only nodes that are
    // still in the tree.
    ChooseOptionGroups();
    StripLowDetailParts();

    for (std::size_t level = 0; level < lodModels.size(); ++level) {
        VehicleModelState& model = lodModels[level];
        if (model.root == nullptr) continue;
        int group = -2;
        model.root->LoadDefaultTextures(&group, 0);
        std::vector<ModelNode*> nodes;
        model.root->CollectNodes(nodes, nullptr);
        for (ModelNode* node : nodes) {
            const std::string& name = NameOf(node);
            if (Begins(name, "interior")) {
                model.interiorNodes.push_back(node);
            } else if (Begins(name, "track")) {
                (OnLeft(node) ? model.leftTracks : model.rightTracks).push_back(node);
            } else if (Begins(name, "wheel")) {
                VehicleWheel wheel;
                wheel.node = node;
                const std::int32_t number = NumberAt(name, 5);
                const std::int32_t steering = std::min(type->steeringWheelCount, kMaxSteeringWheels);
                for (std::int32_t i = 0; i < steering; ++i) {
                    if (type->steeringWheels[i] == number) wheel.steers = true;
                }
                const RigidMesh* mesh = node->CurrentMesh();
                if (mesh != nullptr) {
                    const AxisBox& box = mesh->nodeBounds.axisBox;
                    // The largest extent of the box is taken as the diameter, whichever axis the
                    // wheel is thin along.
                    wheel.radius = 0.5f * std::max({box.xmax - box.xmin, box.ymax - box.ymin, box.zmax - box.zmin});
                    wheel.verticalOffset = mesh->nodeBounds.sphere.centre.z - wheel.radius;
                }
                // A wheel of radius 0.4 centred at height 0.45 has its lowest point at 0.05 and is
                // sprung, with a travel of 0.4 x 0.36 = 0.144. Centred at 0.6 its lowest point is
                // 0.2, so it gets the kUnsprung mark instead. The vehicle keeps the largest travel
                // among the sprung wheels of level 0.
                if (wheel.verticalOffset >= kUnsprungHeight) {
                    wheel.verticalOffset = VehicleWheel::kUnsprung;
                } else if (level == 0) {
                    suspensionTravel = std::max(suspensionTravel, wheel.radius * kSuspensionShare);
                }
                (OnLeft(node) ? model.leftWheels : model.rightWheels).push_back(wheel);
            } else if (Begins(name, "smoke")) {
                model.shownCharges.push_back(node);
            } else if (Begins(name, "slat")) {
                slatArmour = true;
            } else if (Begins(name, "era")) {
                reactiveArmour = true;
            }
        }
        std::stable_sort(model.shownCharges.begin(), model.shownCharges.end(), DischargerBefore);
    }
}

// Keeps one member of each option group in each level. A single number is drawn per group, in the
// order the groups first appear in level 0, and every level scales it by its own member count, so
// levels with the same members keep the same one.
void Vehicle::ChooseOptionGroups() {
    if (lodModels.empty() || lodModels[0].root == nullptr) return;
    // Has to be drawn before the reseeding; afterwards it would merely follow from the cosmetic
    // seed.
    const std::uint32_t fresh = RandomSeedValue();
    SeedRandom(cosmeticSeed);
    std::map<std::string, float> choice;
    std::vector<ModelNode*> nodes;
    lodModels[0].root->CollectNodes(nodes, nullptr);
    for (const ModelNode* node : nodes) {
        std::string group;
        if (OptionGroup(NameOf(node), group) && choice.find(group) == choice.end()) {
            choice[group] = RandomUniform();
        }
    }
    for (VehicleModelState& model : lodModels) {
        if (model.root == nullptr) continue;
        std::vector<ModelNode*> all;
        model.root->CollectNodes(all, nullptr);
        std::map<std::string, std::vector<ModelNode*>> groups;
        for (ModelNode* node : all) {
            std::string group;
            if (OptionGroup(NameOf(node), group)) groups[group].push_back(node);
        }
        for (auto& [group, members] : groups) {
            const auto u = choice.find(group);
            // A group that level 0 lacks has no number, and its members all stay.
            if (u == choice.end()) continue;
            // Sorting by name makes the pick independent of the order of nodes in the tree. The
            // order is by bytes, so "-option10" comes before "-option2".
            std::stable_sort(members.begin(), members.end(),
                             [](const ModelNode* a, const ModelNode* b) { return NameOf(a) < NameOf(b); });
            const auto count = static_cast<std::int32_t>(members.size());
            // With three members a draw of 0.5 gives 1.5, cut to index 1, the second name. The
            // clamp keeps a draw of 1.0 from indexing past the last member.
            const std::int32_t kept = std::clamp(static_cast<std::int32_t>(static_cast<float>(count) * u->second), 0,
                                                 count - 1);
            // A member inside a removed one went with it.
            for (std::int32_t i = 0; i < count; ++i) {
                if (i == kept) continue;
                std::vector<ModelNode*> now;
                model.root->CollectNodes(now, nullptr);
                if (std::find(now.begin(), now.end(), members[static_cast<std::size_t>(i)]) == now.end()) continue;
                model.RemovePart(members[static_cast<std::size_t>(i)]);
            }
        }
    }
    SeedRandom(fresh);
}

// Works on the last level alone. LoadModels makes at least two levels, so the call there never
// strips level 0.
void Vehicle::StripLowDetailParts() {
    if (lodModels.empty()) return;
    RemoveNodesBeginning(lodModels.back(), {"mudguard", "smoke", "gear", "command", "hitbox", "ammo", "skirt", "slat",
                                            "era", "interior"});
}

// The order counts. ChooseOptionalParts draws a number for undecided nodes of any name, smoke and
// hitbox parts included, so trimming smoke later or removing hitboxes earlier would shift which
// numbers the other parts get. LinkAmmoParts comes last because it stores pointers to the nodes
// that remain.
void Vehicle::ChooseCosmeticParts() {
    UpdateSmokeParts();
    ChooseOptionalParts();
    RemoveHitboxParts();
    LinkAmmoParts();
}

void Vehicle::UpdateSmokeParts() {
    if (type == nullptr) return;
    std::int32_t total = 0;
    // The vehicle's components and its type's run in parallel: index i names the same component in
    // both, so the type must hold at least as many.
    for (std::size_t i = 0; i < components.size(); ++i) {
        const VehicleComponentDef& def = type->components[i];
        if (ComponentKindRow(def.ref.code).componentClass == VehicleComponentClass::kDischarger) total += components[i].charges;
    }
    TrimSmokeParts(total);
    PostVehicleDischargerEvent(*this, total);
}

// Cuts each level's list down to count parts, taking them from the back; a negative count removes
// them all. Parts are never put back, so a larger count later changes nothing.
void Vehicle::TrimSmokeParts(std::int32_t count) {
    const std::size_t keep = count > 0 ? static_cast<std::size_t>(count) : 0;
    for (VehicleModelState& model : lodModels) {
        while (model.shownCharges.size() > keep) {
            // A charge no longer in the tree only leaves the list.
            if (!model.RemovePart(model.shownCharges.back())) model.shownCharges.pop_back();
        }
    }
}

// Decides the level 0 parts by name and carries each removal into the other levels. After a
// removal the nodes are collected afresh, and names already in kept are skipped without a draw, so
// a settled part is not decided twice.
void Vehicle::ChooseOptionalParts() {
    if (lodModels.empty() || lodModels[0].root == nullptr || type == nullptr) return;
    const std::uint32_t fresh = RandomSeedValue();
    SeedRandom(cosmeticSeed);
    const float chance = type->partsLeftOffChance;
    std::set<std::string> kept;
    for (bool dropped = true; dropped;) {
        dropped = false;
        std::vector<ModelNode*> nodes;
        lodModels[0].root->CollectNodes(nodes, nullptr);
        for (ModelNode* node : nodes) {
            // A copy, because the name is still looked up in the other levels after the node it
            // came from has been removed.
            const std::string name = NameOf(node);
            if (kept.count(name) != 0) continue;
            // Drawn before the kind of part is known, so even parts that ignore it use up a
            // number. Moving it into the gear branch would change the choices that a given seed
            // produces.
            const float u = RandomUniform();
            bool drop = false;
            if (Begins(name, "gear")) {
                // A draw of 0.2 keeps the part, one of 0.5 drops it.
                drop = u > kGearKeptChance;
            } else if (Begins(name, "command")) {
                drop = !commandFlag;
            } else if (Begins(name, "mudguard")) {
                const float u2 = RandomUniform();
                // This test runs the other way from gear: with a chance of 0.25 a draw of 0.1
                // drops the part and one of 0.6 keeps it.
                drop = chance > u2;
            } else if (Begins(name, "skirt")) {
                const float u3 = RandomUniform();
                drop = chance > u3;
            }
            if (!drop) {
                kept.insert(name);
                continue;
            }
            for (VehicleModelState& model : lodModels) {
                if (model.root == nullptr) continue;
                if (ModelNode* same = model.root->FindNodeNamed(name)) model.RemovePart(same);
            }
            dropped = true;
            break;
        }
    }
    SeedRandom(fresh);
}

void Vehicle::RemoveHitboxParts() {
    for (VehicleModelState& model : lodModels) RemoveNodesBeginning(model, {"hitbox"});
}

void Vehicle::LinkAmmoParts() {
    if (type == nullptr) return;
    for (VehicleModelState& model : lodModels) {
        // Emptied first, so that a repeated call does not link a part twice.
        model.ammoLinks.clear();
        if (model.root == nullptr) continue;
        std::vector<ModelNode*> nodes;
        model.root->CollectNodes(nodes, nullptr);
        for (ModelNode* node : nodes) {
            const std::string& name = NameOf(node);
            if (!Begins(name, "ammo")) continue;
            // Names count from 1 and weapon numbers from 0: "ammo3" looks for weapon 2, while a
            // bare "ammo" means weapon 0. Only the first component that matches is linked.
            const std::int32_t index = name.size() > 4 ? NumberAt(name, 4) - 1 : 0;
            for (std::size_t c = 0; c < components.size(); ++c) {
                const VehiclePartCode& part = type->components[c].part;
                if (part.kind == MountPartKind::kWeapon && part.number == index) {
                    model.ammoLinks.emplace_back(static_cast<std::int32_t>(c), node);
                    break;
                }
            }
        }
    }
}
