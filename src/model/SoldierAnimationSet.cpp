/*
 * Turns a set index into a fully loaded collection of clips by building file names from static
 * table rows and trying them from most to least specific. Build drives the work: it records the
 * index, then fills the turn, aim, posture, gait, crew and heavy members in turn. Where a heavy
 * clip or group has none of its own, the ordinary aim or posture loader fills its slot.
 * GetSoldierAnimationSet builds a table entry on first request and hands out the same object until
 * the table is cleared.
 */
#include "model/SoldierAnimationSet.h"

#include <vector>

namespace {

// Degrees to radians as the sets have always converted their limits.
constexpr float kDegreesToRadians = 0.01745329f;

// A set that has not been built keeps id -1 and fails this check, which is how the row accessors
// at the end recognise it.
bool ValidSet(int set) { return set >= 0 && set < kSoldierAnimationSetCount; }

// The name and missingGivesNull are left at their defaults here; the loading code fills them in
// for each attempt.
ClipRequest Flags(bool loop, bool rootX, bool rootZ) {
    ClipRequest r;
    r.loop = loop;
    r.rootX = rootX;
    r.rootZ = rootZ;
    return r;
}

// Each name strictly in turn; when none exists, the last leniently (the
// empty animation under its name). True when a file was found.
bool LoadChain(AnimationClip& clip, const std::vector<std::string>& names, ClipRequest flags, ClipSource& source) {
    // Strict while searching, so a missing file lets the loop go on to the next name instead of
    // ending the search with an empty animation.
    flags.missingGivesNull = true;
    for (const std::string& name : names) {
        flags.name = name;
        if (source.Load(clip, flags)) return true;
    }
    // Needs at least one name, since back() on an empty list is undefined.
    flags.name = names.back();
    flags.missingGivesNull = false;
    source.Load(clip, flags);
    return false;
}

}  // namespace

// The suffix check admits 0 to 3, so kNoPostureSuffix (4) adds nothing: action "turn" gives the
// set's name followed by "-turn". An index outside the table is not used to read a row.
std::string BuildClipName(int set, const std::string& action, int suffix) {
    std::string name = ValidSet(set) ? kSoldierAnimationSets[set].name : "";
    name += "-";
    name += action;
    if (suffix >= 0 && suffix < 4) name += kPostureSuffixes[suffix];
    return name;
}

// Reads id_ for both the own and the parent names, so it may run only after Build has stored a
// valid index. LoadChain's result can be ignored because its last step has already made the
// lenient request.
void SoldierAnimationSet::LoadPostureClip(AnimationClip& clip, int kind, int posture, ClipSource& source) {
    const PostureClipKind& row = kPostureClipKinds[kind];
    const int parent = kSoldierAnimationSets[id_].parentSet;
    LoadChain(clip,
              {BuildClipName(id_, row.name, posture), BuildClipName(parent, row.name, posture),
               BuildClipName(row.fallbackSet, row.name, posture),
               BuildClipName(row.fallbackSet, row.name, row.fallbackPosture)},
              Flags(row.loop, false, false), source);
}

// The heights and limits come from the caller rather than the row, so the same loader serves
// ordinary aims and the heavy substitutes. Only heights[posture] is used, while all four limits
// apply to every posture.
void SoldierAnimationSet::LoadAimGroup(AimClipGroup& group, int aimKind, int posture, const float heights[3],
                                       const float limits[4], ClipSource& source) {
    const SoldierAnimationSetRow& row = kSoldierAnimationSets[id_];
    const AimClipKind& kind = kAimClipKinds[aimKind];
    const std::string bases[4] = {BuildClipName(id_, kind.name, posture), BuildClipName(row.parentSet, kind.name, posture),
                                  BuildClipName(kind.fallbackSet, kind.name, posture),
                                  BuildClipName(kind.fallbackSet, kind.name, kind.fallbackPosture)};
    group.Load(bases, false, heights[posture], limits[0] * kDegreesToRadians, limits[1] * kDegreesToRadians,
               limits[2] * kDegreesToRadians, limits[3] * kDegreesToRadians, source);
}

void SoldierAnimationSet::Build(int set, ClipSource& source) {
    // An invalid index leaves the object as it was. A different valid index loads over the present
    // members.
    if (id_ == set || !ValidSet(set)) return;
    // Must precede the loads below, because LoadPostureClip and LoadAimGroup take the set from id_
    // and not from a parameter.
    id_ = set;
    const SoldierAnimationSetRow& row = kSoldierAnimationSets[set];
    const int parent = row.parentSet;

    // Turns: the first base whose "-right-90" exists, else the last one
    // leniently.
    for (int k = 0; k < kAnimationPostureCount; ++k) {
        // The last base drops to posture 0 of set 1; for k = 0 it equals the third, so standing
        // has only three distinct candidates.
        const std::string bases[4] = {BuildClipName(set, "turn", k), BuildClipName(parent, "turn", k),
                                      BuildClipName(1, "turn", k), BuildClipName(1, "turn", 0)};
        bool found = false;
        for (const std::string& base : bases) {
            if ((found = turnGroups_[k].Load(base, true, source))) break;
        }
        if (!found) turnGroups_[k].Load(bases[3], false, source);
    }

    // Aims: sets that fire after a delay aim with the "aim" clips for every
    // kind.
    for (int j = 0; j < kAimClipKindCount; ++j) {
        for (int k = 0; k < kAnimationPostureCount; ++k) {
            // With a fireDelay of 500, for example, j = 0, 1 and 2 all load aim kind 0; with 0,
            // each j loads its own kind.
            LoadAimGroup(aimGroups_[j][k], row.fireDelay > 0 ? 0 : j, k, row.aimHeights, row.aimLimits, source);
        }
    }

    for (int kind = 0; kind < kPostureClipKindCount; ++kind) {
        for (int k = 0; k < kAnimationPostureCount; ++k) LoadPostureClip(postureClips_[kind][k], kind, k, source);
    }

    for (int g = 0; g < kGaitClipKindCount; ++g) {
        const GaitClipKind& gait = kGaitClipKinds[g];
        const std::string bases[3] = {BuildClipName(set, gait.name, kNoPostureSuffix),
                                      BuildClipName(parent, gait.name, kNoPostureSuffix),
                                      BuildClipName(gait.fallbackSet, gait.name, kNoPostureSuffix)};
        // Slope groups receive all three bases in one call. Long/short groups get one base per
        // call, so a single attempt never mixes names from two sets.
        if (!gait.longShortOnly) {
            gaitGroups_[g].LoadSlopes(bases, false, source);
            continue;
        }
        bool found = false;
        for (const std::string& base : bases) {
            if ((found = gaitGroups_[g].LoadLongShort(base, true, source))) break;
        }
        if (!found) gaitGroups_[g].LoadLongShort(bases[2], false, source);
    }

    for (int c = 0; c < kCrewClipKindCount; ++c) {
        const CrewClipKind& crew = kCrewClipKinds[c];
        // Horizontal root motion is requested for every crew clip, while the other root flag
        // follows the table row.
        LoadChain(crewClips_[c],
                  {BuildClipName(set, crew.name, kNoPostureSuffix), BuildClipName(parent, crew.name, kNoPostureSuffix),
                   BuildClipName(crew.fallbackSet, crew.name, kNoPostureSuffix)},
                  Flags(crew.loop, true, crew.verticalRootMotion), source);
    }

    // Heavy aims: without an "-ahead" of their own, the whole group is the
    // row's aim kind with the heavy height and limits.
    for (int j = 0; j < kHeavyAimClipKindCount; ++j) {
        const HeavyAimClipKind& heavy = kHeavyAimClipKinds[j];
        for (int k = 0; k < kAnimationPostureCount; ++k) {
            const std::string bases[3] = {BuildClipName(set, heavy.name, k), BuildClipName(parent, heavy.name, k),
                                          BuildClipName(heavy.fallbackSet, heavy.name, k)};
            AimClipGroup& group = heavyAimGroups_[j][k];
            const float* limits = row.heavyAimLimits;
            if (!group.Load(bases, true, row.heavyAimHeights[k], limits[0] * kDegreesToRadians,
                            limits[1] * kDegreesToRadians, limits[2] * kDegreesToRadians,
                            limits[3] * kDegreesToRadians, source)) {
                // Fills the same group again. The kind comes straight from the heavy row, so
                // fireDelay does not redirect it to kind 0 as it does for ordinary aims.
                LoadAimGroup(group, heavy.aimKind, k, row.heavyAimHeights, row.heavyAimLimits, source);
            }
        }
    }

    // Heavy idles: without one of their own, the substitute posture clip.
    for (int h = 0; h < kHeavyIdleClipKindCount; ++h) {
        const HeavyIdleClipKind& heavy = kHeavyIdleClipKinds[h];
        for (int k = 0; k < kAnimationPostureCount; ++k) {
            AnimationClip& clip = heavyIdleClips_[h][k];
            ClipRequest flags = Flags(heavy.loop, false, false);
            // Stays strict for every name, unlike LoadChain: the lenient request is left to
            // LoadPostureClip, so the substitute's names are tried before an empty animation is
            // accepted.
            flags.missingGivesNull = true;
            bool found = false;
            // The temporary list lives until the loop ends, so the name references stay valid
            // throughout.
            for (const std::string& name : {BuildClipName(set, heavy.name, k), BuildClipName(parent, heavy.name, k),
                                            BuildClipName(heavy.fallbackSet, heavy.name, k)}) {
                flags.name = name;
                if ((found = source.Load(clip, flags))) break;
            }
            if (!found) LoadPostureClip(clip, heavy.substituteKind, k, source);
        }
    }
}

// The table keeps ownership, so callers must not delete the result. The source matters only on the
// call that builds the entry; later calls ignore it.
SoldierAnimationSet* GetSoldierAnimationSet(SoldierAnimationSetTable& table, int set, ClipSource& source) {
    if (!ValidSet(set)) return nullptr;
    std::unique_ptr<SoldierAnimationSet>& entry = table[static_cast<std::size_t>(set)];
    if (entry == nullptr) {
        entry = std::make_unique<SoldierAnimationSet>();
        entry->Build(set, source);
    }
    return entry.get();
}

void ClearSoldierAnimationSets(SoldierAnimationSetTable& table) {
    // Pointers obtained earlier from GetSoldierAnimationSet dangle after this. The table keeps its
    // size, and the next request for an index builds it afresh.
    for (std::unique_ptr<SoldierAnimationSet>& entry : table) entry.reset();
}

void DeleteSoldierAnimationSets(SoldierAnimationSetTable& table) { ClearSoldierAnimationSets(table); }

namespace {

// Null stands for a set not built, which keeps the accessors below from indexing the table with
// -1.
const SoldierAnimationSetRow* RowOf(const SoldierAnimationSet& set) {
    return ValidSet(set.Id()) ? &kSoldierAnimationSets[set.Id()] : nullptr;
}

}  // namespace

std::int32_t AnimationSetHoldKind(const SoldierAnimationSet& set) {
    const SoldierAnimationSetRow* row = RowOf(set);
    return row != nullptr ? row->holdKind : 0;
}

std::int32_t AnimationSetReloadKind(const SoldierAnimationSet& set) {
    const SoldierAnimationSetRow* row = RowOf(set);
    return row != nullptr ? row->reloadKind : 0;
}

// A built set's row may itself hold 0, so the result alone does not tell whether the set was
// built.
std::int32_t AnimationSetFireDelay(const SoldierAnimationSet& set) {
    const SoldierAnimationSetRow* row = RowOf(set);
    return row != nullptr ? row->fireDelay : 0;
}
