/*
 * Builds the soldier's rest skeleton once, from a table of offsets keyed by bone name, and answers
 * questions about it. SoldierSkeleton goes through kBoneNames in order, looks each name up in
 * Links, and turns the parent's name into an index; RestPosition then walks those indices up to
 * the root. Offsets are in metres, and the left side is +y.
 */
#include "SoldierSkeleton.h"

#include <cstring>
#include <map>
#include <string>

#include "platform/NumericHelpers.h"

namespace datamaker {

namespace {

struct Link {
    const char* parent;
    Vector3 offset;
};

// Parent and rest offset of every bone; a man of about 1.8 m whose hips are
// at 1 m.
const std::map<std::string, Link>& Links() {
    // Built on the first call and kept, so references to it stay valid. A null parent means that
    // ImplicitParent works it out from the name.
    static const std::map<std::string, Link> links = [] {
        std::map<std::string, Link> l;
        l["bip01"] = {"", {0.0f, 0.0f, 1.0f}};
        l["bip01 pelvis"] = {"bip01", {0.0f, 0.0f, 0.0f}};
        l["bip01 spine"] = {"bip01 pelvis", {0.0f, 0.0f, 0.1f}};
        l["bip01 spine1"] = {"bip01 spine", {0.0f, 0.0f, 0.13f}};
        l["bip01 spine2"] = {"bip01 spine1", {0.0f, 0.0f, 0.13f}};
        l["bip01 spine3"] = {"bip01 spine2", {0.0f, 0.0f, 0.12f}};
        l["bip01 neck"] = {"bip01 spine3", {0.0f, 0.0f, 0.12f}};
        l["bip01 head"] = {"bip01 neck", {0.0f, 0.0f, 0.1f}};
        for (int side = 0; side < 2; ++side) {
            const std::string s = side == 0 ? "bip01 l " : "bip01 r ";
            // Mirrors the sideways offsets: the left upper arm lies at y = 0.05 + 0.15 = 0.20, the
            // right one at -0.20.
            const float y = side == 0 ? 1.0f : -1.0f;
            l[s + "clavicle"] = {"bip01 spine3", {0.0f, 0.05f * y, 0.08f}};
            l[s + "upperarm"] = {nullptr, {0.0f, 0.15f * y, 0.0f}};
            l[s + "forearm"] = {nullptr, {0.0f, 0.0f, -0.28f}};
            // Both twist bones hang from the forearm itself, so their offsets are measured from
            // the elbow and do not add up.
            l[s + "foretwist"] = {nullptr, {0.0f, 0.0f, -0.09f}};
            l[s + "foretwist1"] = {nullptr, {0.0f, 0.0f, -0.18f}};
            l[s + "hand"] = {nullptr, {0.0f, 0.0f, -0.26f}};
            for (int f = 0; f < 5; ++f) {
                const std::string finger = s + "finger" + std::to_string(f);
                l[finger] = {nullptr, {0.02f, y * (0.02f - 0.01f * f), -0.06f}};
                l[finger + "1"] = {nullptr, {0.0f, 0.0f, -0.03f}};
                l[finger + "2"] = {nullptr, {0.0f, 0.0f, -0.02f}};
            }
            l[s + "thigh"] = {"bip01 pelvis", {0.0f, 0.1f * y, -0.05f}};
            l[s + "calf"] = {nullptr, {0.0f, 0.0f, -0.45f}};
            l[s + "foot"] = {nullptr, {0.0f, 0.0f, -0.42f}};
            l[s + "toe0"] = {nullptr, {0.13f, 0.0f, -0.05f}};
        }
        return l;
    }();
    return links;
}

// The parent of a limb bone that the table leaves implicit.
std::string ImplicitParent(const std::string& name) {
    const std::string side = name.substr(0, 8);  // "bip01 l " or "bip01 r "
    const std::string part = name.substr(8);
    if (part == "upperarm") return side + "clavicle";
    if (part == "forearm") return side + "upperarm";
    if (part == "foretwist" || part == "foretwist1" || part == "hand") return side + "forearm";
    if (part == "calf") return side + "thigh";
    if (part == "foot") return side + "calf";
    if (part == "toe0") return side + "foot";
    // Fingers: "fingerN" under the hand, "fingerN1" under "fingerN", ...
    if (part.size() == 7) return side + "hand";
    return name.substr(0, name.size() - 1);
}

}  // namespace

const std::array<SkeletonBone, kSkeletonBoneCount>& SoldierSkeleton() {
    static const std::array<SkeletonBone, kSkeletonBoneCount> bones = [] {
        std::array<SkeletonBone, kSkeletonBoneCount> b{};
        for (int i = 0; i < kSkeletonBoneCount; ++i) {
            const std::string name = kBoneNames[i].name;
            // at() throws if a name in kBoneNames has no entry in Links, so a bone added there
            // must be added to the table too.
            const Link& link = Links().at(name);
            const std::string parent = link.parent != nullptr ? link.parent : ImplicitParent(name);
            b[i].name = kBoneNames[i].name;
            b[i].offset = link.offset;
            b[i].parent = -1;
            // Searches the whole list, so a parent may come after its child; -1 stays if no name
            // matches.
            for (int j = 0; j < kSkeletonBoneCount; ++j) {
                if (parent == kBoneNames[j].name) b[i].parent = j;
            }
        }
        return b;
    }();
    return bones;
}

// Matches the exact spelling, case included, and returns -1 for an unknown name.
int SkeletonBoneIndex(const char* name) {
    for (int i = 0; i < kSkeletonBoneCount; ++i) {
        if (std::strcmp(kBoneNames[i].name, name) == 0) return i;
    }
    return -1;
}

// Adding offsets is enough because rest rotations are identity. The left calf gives z = 1.0 + 0 -
// 0.05 - 0.45 = 0.5, the knee's height. A bone of -1 yields the origin, just as the root's own
// position would without its offset.
Vector3 RestPosition(int bone) {
    Vector3 p(0.0f, 0.0f, 0.0f);
    for (int b = bone; b >= 0; b = SoldierSkeleton()[b].parent) p += SoldierSkeleton()[b].offset;
    return p;
}

Quaternion Turn(const Vector3& axis, float degrees) {
    // The program's quaternions turn clockwise about their axis.
    return AxisAngleQuaternion(axis, -degrees * kPi / 180.0f);
}

}  // namespace datamaker
