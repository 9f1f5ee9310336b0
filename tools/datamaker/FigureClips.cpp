/*
 * Generates the soldier animation clips from formulas and writes each to data/anims as an .ani
 * file. A clip is a name, a length and a function that gives the pose at a fraction 0 to 1 of its
 * time. The posture functions build base poses by adding turns to single bones; GaitPose,
 * CrawlPose, Hold and Between turn them into such functions, and Clips lists the results. ClipFile
 * then samples a function every 50 ms and turns the poses into one track per bone. Bend adds to
 * the turns a bone already has, so base poses and movements can be stacked.
 */
#include "FigureClips.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DataFiles.h"
#include "SoldierSkeleton.h"
#include "model/Animation.h"
#include "platform/MemoryStream.h"
#include "platform/NumericHelpers.h"

namespace datamaker {

namespace {

// The figure faces +x with +z up and +y to its left. A positive turn about y tips the upright body
// forward but swings a hanging limb back, so thighs and arms go forward with negative degrees.
const Vector3 kX(1.0f, 0.0f, 0.0f);
const Vector3 kY(0.0f, 1.0f, 0.0f);
const Vector3 kZ(0.0f, 0.0f, 1.0f);

// One pose of the skeleton: the root's position and every bone's rotation
// relative to its parent.
struct Pose {
    // The height of the hips when standing, in metres; the other postures lower it.
    Vector3 root{0.0f, 0.0f, 1.0f};
    std::array<Quaternion, kSkeletonBoneCount> rotation{};

    // Every bone starts without a turn, so the first Bend has a valid rotation to multiply.
    Pose() { rotation.fill(Quaternion::Identity()); }
    // Adds a turn after what the bone has.
    Pose& Bend(const char* bone, const Vector3& axis, float degrees) {
        // The name must be one of the skeleton's bones, spelled exactly, as its index is used
        // directly.
        Quaternion& q = rotation[static_cast<std::size_t>(SkeletonBoneIndex(bone))];
        // Turns about different axes do not commute, so the order of Bend calls on one bone is
        // part of the pose.
        q = Turn(axis, degrees) * q;
        return *this;
    }
    // Bends the left and the right bone of a pair. For a mirrored pose, turns about y take the
    // same sign on both sides, while turns about x and z take opposite ones. The joined names are
    // temporaries that live until the call returns, which is long enough for Bend.
    Pose& Sides(const char* part, const Vector3& axis, float left, float right) {
        Bend((std::string("bip01 l ") + part).c_str(), axis, left);
        return Bend((std::string("bip01 r ") + part).c_str(), axis, right);
    }
};

// The root moves in a straight line and each bone turns along its own arc; t 0 gives a and t 1
// gives b.
Pose Blend(const Pose& a, const Pose& b, float t) {
    Pose p;
    p.root = a.root + (b.root - a.root) * t;
    for (int i = 0; i < kSkeletonBoneCount; ++i) p.rotation[i].Slerp(a.rotation[i], b.rotation[i], t);
    return p;
}

// ---- postures ----

// Arms holding a rifle across the chest.
Pose& HoldRifle(Pose& p) {
    p.Sides("upperarm", kY, -45.0f, -35.0f).Sides("upperarm", kX, -20.0f, 20.0f);
    p.Sides("forearm", kY, -80.0f, -95.0f);
    return p;
}

Pose Stand(bool armed) {
    Pose p;
    // HoldRifle hands back a reference to p; returning by value copies it before p goes out of
    // scope.
    if (armed) return HoldRifle(p);
    p.Sides("upperarm", kX, 8.0f, -8.0f).Sides("forearm", kY, -10.0f, -10.0f);
    return p;
}

// Right knee on the ground, left foot planted ahead.
Pose Kneel(bool armed) {
    Pose p = Stand(armed);
    p.root.z = 0.57f;
    // Turns are relative to the parent bone, so they add up along the leg: -80 and 80 leave the
    // left shin upright, while -10 and 100 on the right lay that shin flat behind the knee.
    p.Bend("bip01 l thigh", kY, -80.0f).Bend("bip01 l calf", kY, 80.0f);
    p.Bend("bip01 r thigh", kY, -10.0f).Bend("bip01 r calf", kY, 100.0f).Bend("bip01 r foot", kY, -60.0f);
    p.Bend("bip01 spine1", kY, 8.0f);
    return p;
}

// Lying on the belly, head toward +x, the rifle ahead.
Pose Prone(bool armed) {
    Pose p;
    p.root = {0.0f, 0.0f, 0.18f};
    // Tips the whole figure from upright to nearly level; the neck then bends back by 50 degrees
    // so that the face looks ahead and not into the ground.
    p.Bend("bip01", kY, 88.0f);
    p.Bend("bip01 neck", kY, -50.0f);
    p.Sides("upperarm", kY, armed ? -150.0f : -120.0f, armed ? -140.0f : -120.0f);
    p.Sides("upperarm", kX, -15.0f, 15.0f).Sides("forearm", kY, -30.0f, -40.0f);
    p.Sides("thigh", kX, 8.0f, -8.0f).Sides("foot", kY, 60.0f, 60.0f);
    return p;
}

Pose Seated() {
    Pose p = Stand(false);
    p.root.z = 0.5f;
    // The thighs point forward and the calves turn back by the same 90 degrees, so the shins hang
    // straight down.
    p.Sides("thigh", kY, -90.0f, -90.0f).Sides("calf", kY, 90.0f, 90.0f);
    // Added to what Stand gave the arms: the forearms end at -10 - 40 = -50 degrees.
    p.Sides("upperarm", kY, -30.0f, -30.0f).Sides("forearm", kY, -40.0f, -40.0f);
    return p;
}

// ---- clips ----

using PoseAt = std::function<Pose(float)>;  // the pose at a fraction 0..1 of the clip

// The length must not be 0, since ClipFile divides by it. The root angle is only recorded in the
// file; the pose function has to make the turn itself.
struct Clip {
    std::string name;
    std::uint32_t lengthMs;
    PoseAt pose;
    float rootAngle = 0.0f;  // the turn the clip makes (radians, about +z)
};

constexpr std::uint32_t kKeyStepMs = 50;

AnimationFile ClipFile(const Clip& clip) {
    AnimationFile file;
    file.lengthMs = clip.lengthMs;
    std::vector<std::uint32_t> times;
    // Stops half a step short of the end so that the closing key never falls within 25 ms of the
    // one before. 1000 ms gives 0 to 950 and then 1000, 21 keys; 1020 ms would also stop at 950
    // and close with 1020.
    for (std::uint32_t t = 0; t + kKeyStepMs / 2 < clip.lengthMs; t += kKeyStepMs) times.push_back(t);
    times.push_back(clip.lengthMs);
    std::vector<Pose> poses;
    // Each pose is computed once here and shared by all bone tracks. The last time is the full
    // length, so the final pose is taken at exactly 1.
    for (std::uint32_t t : times) poses.push_back(clip.pose(static_cast<float>(t) / static_cast<float>(clip.lengthMs)));
    const auto& skeleton = SoldierSkeleton();
    for (int i = 0; i < kSkeletonBoneCount; ++i) {
        AnimationFileTrack track;
        track.name = skeleton[i].name;
        track.parentName = skeleton[i].parent >= 0 ? skeleton[skeleton[i].parent].name : "";
        for (std::size_t k = 0; k < times.size(); ++k) {
            // Only bone 0 travels; the others repeat their fixed offset at every key, so limbs
            // keep their length and move by rotation alone.
            track.positionKeys.push_back({times[k], i == 0 ? poses[k].root : skeleton[i].offset});
            // The blends between poses leave rotations a little off unit
            // length; the program takes keys as unit quaternions.
            Quaternion rotation = poses[k].rotation[i];
            rotation.Normalize();
            track.rotationKeys.push_back({times[k], rotation});
        }
        file.tracks.push_back(std::move(track));
    }
    // The travel over the whole clip, last pose minus first: the long level walk gives 1.4 m in x,
    // and lying down from standing gives 0.18 - 1.0 = -0.82 m in z.
    const Vector3 move = poses.back().root - poses.front().root;
    file.rootDx = move.x;
    file.rootDy = move.y;
    file.rootDz = move.z;
    file.rootAngle = clip.rootAngle;
    return file;
}

// Starts at 0 and returns to 0 for whole and half cycles. Half a cycle rises to 1 in the middle
// and falls back without going negative, which suits a single gesture.
float Wave(float p, float cycles = 1.0f) { return std::sin(kTwoPi * cycles * p); }

// A gait: one step of two half steps over the clip, the root carried stride
// metres along +x and rise metres up.
struct Gait {
    const char* name;
    std::uint32_t lengthMs;
    float longStride, shortStride;
    float swing;  // thigh swing in degrees at the long stride
    float lean;   // forward lean of the spine
    float crouch; // hips lowered by
};

// The rise is the total over the clip, not a slope. The lambda copies the gait and the numbers, so
// the function stays valid after the caller's table is gone.
PoseAt GaitPose(const Gait& g, float stride, float rise, bool shortClip) {
    return [=](float p) {
        const float scale = shortClip ? 0.7f : 1.0f;
        Pose pose = Stand(true);
        const float s = Wave(p);
        pose.root.x = stride * p;
        // The hips sink by up to 3 cm when the legs are furthest apart, at a quarter and three
        // quarters of the clip: the level run goes from 0.98 at the start to 0.95.
        pose.root.z = 1.0f - g.crouch - 0.03f * std::fabs(Wave(p)) + rise * p;
        pose.Bend("bip01 spine1", kY, g.lean);
        // The legs swing in opposition, the left one forward in the first half. The crouch adds
        // the same forward bend to both: 0.12 * 60 = 7.2 degrees for the hunt, with 10.8 at the
        // knees to match.
        pose.Sides("thigh", kY, -g.swing * scale * s - g.crouch * 60.0f, g.swing * scale * s - g.crouch * 60.0f);
        // A knee bends further only while its own thigh swings back; the forward leg keeps just
        // the bend of the crouch.
        pose.Sides("calf", kY, 35.0f * scale * std::max(0.0f, -s) + g.crouch * 90.0f,
                   35.0f * scale * std::max(0.0f, s) + g.crouch * 90.0f);
        pose.Bend("bip01 pelvis", kZ, 6.0f * s);
        // Cancels the turn of the pelvis, so that the shoulders and the rifle keep pointing ahead.
        pose.Bend("bip01 spine2", kZ, -6.0f * s);
        return pose;
    };
}

// The legs draw up one after the other, the left in the first half and the right in the second;
// max keeps the resting leg stretched instead of bending it the wrong way.
PoseAt CrawlPose(float stride) {
    return [=](float p) {
        Pose pose = Prone(true);
        const float s = Wave(p);
        pose.root.x = stride * p;
        pose.Sides("thigh", kY, -25.0f * std::max(0.0f, s), -25.0f * std::max(0.0f, -s));
        pose.Sides("calf", kY, 50.0f * std::max(0.0f, s), 50.0f * std::max(0.0f, -s));
        pose.Sides("upperarm", kY, -15.0f * s, 15.0f * s);
        return pose;
    };
}

// Swings one bone around a base pose that is copied into the function. With 0.5 cycles the bone
// goes out once by the full angle and comes back, so the clip ends in the pose it began with.
PoseAt Hold(const Pose& base, const char* bone, const Vector3& axis, float degrees, float cycles) {
    return [=](float p) {
        Pose pose = base;
        pose.Bend(bone, axis, degrees * Wave(p, cycles));
        return pose;
    };
}

// The cosine eases the blend, so the movement starts and stops gently: a quarter of the time
// covers only about 15 percent of the way, half the time exactly half.
PoseAt Between(const Pose& a, const Pose& b) {
    return [=](float p) { return Blend(a, b, 0.5f - 0.5f * std::cos(kPi * p)); };
}

// The aim directions in clip order after "-ahead": yaw (left positive) and
// pitch (up positive) in degrees.
struct AimDirection {
    const char* suffix;
    float yaw, pitch;
};
constexpr AimDirection kAimDirections[7] = {
    {"-ahead", 0, 0},          {"-right-up", -25, 45},  {"-left-up", 35, 45}, {"-left-down", 35, -45},
    {"-right-down", -25, -45}, {"-right", -25, 0},      {"-left", 35, 0},
};

// Spreads the aim over several joints so that none bends sharply. The pitch is negated because a
// positive turn about y tips forward: for "-left-up" spine2 and spine3 each yaw 17.5 degrees, and
// spine3 and the neck pitch -27 and -18. The pose comes by value, so the caller's copy stays as it
// was.
Pose Aimed(Pose p, const AimDirection& d) {
    p.Bend("bip01 spine2", kZ, d.yaw * 0.5f).Bend("bip01 spine3", kZ, d.yaw * 0.5f);
    p.Bend("bip01 spine3", kY, -d.pitch * 0.6f).Bend("bip01 neck", kY, -d.pitch * 0.4f);
    return p;
}

std::vector<Clip> Clips() {
    std::vector<Clip> clips;
    // Clip names become file names, as in "ussoldierm4-walk-level-long.ani", so the spelling of
    // every part matters to whoever loads them.
    const std::string m4 = "ussoldierm4-";
    const Pose stand = Stand(true), kneel = Kneel(true), prone = Prone(true);

    // Gaits, long and short, level, up and down.
    const Gait gaits[] = {
        {"walk", 1000, 1.4f, 0.8f, 25.0f, 3.0f, 0.0f},
        {"run", 700, 2.6f, 1.6f, 40.0f, 15.0f, 0.02f},
        {"hunt", 1000, 1.2f, 0.7f, 20.0f, 25.0f, 0.12f},
    };
    for (const Gait& g : gaits) {
        const struct {
            const char* slope;
            float rise;  // per metre of stride
        } slopes[] = {{"-level", 0.0f}, {"-up", 0.3f}, {"-down", -0.3f}};
        for (const auto& s : slopes) {
            // The slope is per metre, so it is multiplied by the stride: the long walk uphill
            // climbs 0.3 * 1.4 = 0.42 m. Long and short steps thus follow the same incline.
            clips.push_back({m4 + g.name + s.slope + "-long", g.lengthMs,
                             GaitPose(g, g.longStride, s.rise * g.longStride, false)});
            clips.push_back({m4 + g.name + s.slope + "-short", g.lengthMs,
                             GaitPose(g, g.shortStride, s.rise * g.shortStride, true)});
        }
    }
    clips.push_back({m4 + "crawl-long", 1200, CrawlPose(0.6f)});
    clips.push_back({m4 + "crawl-short", 1200, CrawlPose(0.35f)});

    // Turns on the spot: the root turns, the feet step round.
    const struct {
        const char* suffix;
        float degrees;
    } turns[] = {{"-right-90", -90}, {"-right-180", -180}, {"-left-90", 90}, {"-left-180", 180}};
    for (const auto& t : turns) {
        const float degrees = t.degrees;
        clips.push_back({m4 + "turn-stand" + t.suffix, 1000,
                         [=](float p) {
                             Pose pose = stand;
                             // The turn grows evenly with time, -45 degrees halfway through
                             // "-right-90". The clip's root angle below states the same full turn,
                             // but in radians.
                             pose.Bend("bip01", kZ, degrees * p);
                             pose.Sides("thigh", kY, -15.0f * Wave(p), 15.0f * Wave(p));
                             return pose;
                         },
                         degrees * kPi / 180.0f});
    }

    // Aims and fire kinds kneeling, in the seven directions.
    for (const AimDirection& d : kAimDirections) {
        const Pose aimed = Aimed(kneel, d);
        clips.push_back({m4 + "aim-kneel" + d.suffix, 1000, Hold(aimed, "bip01 spine1", kX, 1.0f, 1.0f)});
        clips.push_back({m4 + "firesingle-kneel" + d.suffix, 300,
                         [=](float p) {
                             Pose pose = aimed;
                             // A kick that jumps up and dies away. The first key stays at rest
                             // through the test on p; the next, at 50 of 300 ms, has about -1.6
                             // degrees, and by the end almost nothing is left.
                             pose.Bend("bip01 spine3", kY, -6.0f * std::exp(-8.0f * p) * (p > 0.0f ? 1.0f : 0.0f));
                             return pose;
                         }});
        clips.push_back({m4 + "fireauto-kneel" + d.suffix, 400, Hold(aimed, "bip01 spine3", kY, -3.0f, 4.0f)});
    }

    clips.push_back({m4 + "idle-kneel", 2000, Hold(kneel, "bip01 spine2", kY, 2.0f, 1.0f)});
    clips.push_back({m4 + "die-prone", 1200, [=](float p) {
                         Pose pose = prone;
                         // Grows steadily and does not return: the last key holds the body rolled
                         // by 25 degrees with the head bent back.
                         pose.Bend("bip01", kX, 25.0f * p).Bend("bip01 head", kY, -30.0f * p);
                         return pose;
                     }});
    const char* reloads[] = {"reload-a-kneel", "reload-b-kneel", "reload-c-kneel"};
    for (int i = 0; i < 3; ++i) {
        // The three reloads share one gesture and differ only in length: 1500, 1250 and 1000 ms.
        // The grenade throws below work alike with 600, 550 and 500.
        clips.push_back({m4 + reloads[i], 1500u - 250u * static_cast<std::uint32_t>(i),
                         Hold(kneel, "bip01 l upperarm", kY, 35.0f, 0.5f)});
    }
    const char* grenades[] = {"grenade-a-stand", "grenade-b-stand", "grenade-c-stand"};
    for (int i = 0; i < 3; ++i) {
        clips.push_back({m4 + grenades[i], 600u - 50u * static_cast<std::uint32_t>(i),
                         Hold(stand, "bip01 r upperarm", kY, -120.0f, 0.5f)});
    }

    // Posture transitions and the ends of gaits.
    const Pose postures[3] = {stand, kneel, prone};
    const char* postureNames[3] = {"stand", "kneel", "prone"};
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            if (from == to) continue;
            // The sum of the two indices names the pair in either direction: 1 is stand and kneel
            // with 800 ms, 2 is stand and prone with 1200, 3 is kneel and prone with 1000.
            const std::uint32_t length = from + to == 1 ? 800 : from + to == 2 ? 1200 : 1000;
            clips.push_back({m4 + "transition-" + postureNames[from] + "-" + postureNames[to], length,
                             Between(postures[from], postures[to])});
        }
    }
    for (const char* gait : {"run", "walk", "hunt"}) {
        clips.push_back({m4 + "transition-" + gait + "-idle", 500, [=](float p) {
                             Pose pose = stand;
                             pose.root.x = 0.3f * p;
                             return pose;
                         }});
    }

    // Crew and other clips of the rifleman.
    clips.push_back({m4 + "vehicle-crew-exit-walk", 1000, GaitPose(gaits[0], 1.0f, 0.0f, true)});
    clips.push_back({m4 + "jump", 800, [=](float p) {
                         Pose pose = stand;
                         pose.root.x = 1.2f * p;
                         // Half a sine lifts the hips from 1.0 to 1.4 m in the middle and brings
                         // them back, so the clip has no lasting change of height.
                         pose.root.z = 1.0f + 0.4f * std::sin(kPi * p);
                         return pose;
                     }});
    const Pose seated = Seated();
    clips.push_back({m4 + "seated", 2000, Hold(seated, "bip01 head", kZ, 10.0f, 1.0f)});
    Pose cower = Kneel(false);
    // Comes on top of the arms of the unarmed kneel, so the forearms end at -10 - 120 = -130
    // degrees.
    cower.Sides("upperarm", kY, -150.0f, -150.0f).Sides("forearm", kY, -120.0f, -120.0f);
    cower.Bend("bip01 spine1", kY, 30.0f);
    clips.push_back({m4 + "cower", 2000, Hold(cower, "bip01 spine2", kY, 3.0f, 2.0f)});

    // The unarmed clips the chains fall back to, and one each of the bolt
    // action and the hand mortar.
    const std::string un = "unarmed-";
    const Pose kneelUnarmed = Kneel(false), proneUnarmed = Prone(false);
    Pose mortar = kneelUnarmed;
    mortar.Sides("upperarm", kY, -40.0f, -40.0f).Sides("forearm", kY, -20.0f, -20.0f);
    clips.push_back({un + "aim-mortar-kneel", 1000, Hold(mortar, "bip01 spine2", kY, 2.0f, 1.0f)});
    clips.push_back({un + "load-mortar-kneel", 1500, Hold(mortar, "bip01 r upperarm", kY, -60.0f, 0.5f)});
    clips.push_back({un + "cover-ears-left-kneel", 1000, Hold(kneelUnarmed, "bip01 l upperarm", kX, 120.0f, 0.5f)});
    clips.push_back({un + "cover-ears-right-kneel", 1000, Hold(kneelUnarmed, "bip01 r upperarm", kX, -120.0f, 0.5f)});
    for (const char* part : {"a", "b", "c", "d"}) {
        clips.push_back({un + "reload-m240-" + part + "-prone", 1000, Hold(proneUnarmed, "bip01 l forearm", kY, 30.0f, 0.5f)});
    }
    clips.push_back({un + "vehicle-crew-exit-jump", 800, [=](float p) {
                         Pose pose = Stand(false);
                         pose.root.x = 0.8f * p;
                         // The hips start at 1.9 m, pass 1.65 m halfway, where the hop adds its
                         // full 0.2, and land at 1.0 m; the file records a drop of 0.9 m.
                         pose.root.z = 1.0f + 0.9f * (1.0f - p) + 0.2f * std::sin(kPi * p);  // down from a 0.9 m deck
                         return pose;
                     }});
    clips.push_back({un + "tend to casualty", 1500, Hold(mortar, "bip01 spine1", kY, 15.0f, 2.0f)});
    Pose recline = seated;
    recline.Bend("bip01 spine", kY, -25.0f);
    clips.push_back({un + "seated-recline", 2000, Hold(recline, "bip01 head", kZ, 8.0f, 1.0f)});
    clips.push_back({un + "seated-alternate", 2000, Hold(seated, "bip01 spine2", kZ, 12.0f, 1.0f)});
    clips.push_back({un + "standing-in-hatch", 2000, Hold(Stand(false), "bip01 head", kZ, 20.0f, 1.0f)});
    // Uses the armed stance with the arms raised, although the clip carries the unarmed prefix.
    clips.push_back({un + "standing-in-hatch-gunner", 2000, Hold(stand, "bip01 spine2", kZ, 15.0f, 1.0f)});
    clips.push_back({"rifle-boltaction-kneel", 800, Hold(kneel, "bip01 r forearm", kY, -40.0f, 0.5f)});
    clips.push_back({"handmortar-triggermortar-kneel", 600, Hold(mortar, "bip01 r forearm", kY, -30.0f, 0.5f)});
    return clips;
}

}  // namespace

bool MakeFigureClips(const std::filesystem::path& data) {
    for (const Clip& clip : Clips()) {
        // A new stream for each clip, so no bytes of the one before are left in it. The first file
        // that cannot be written ends the work, without a message from here.
        MemoryStream out;
        Animation::Write(out, ClipFile(clip));
        if (!WriteDataFile(data / "anims" / (clip.name + ".ani"), out.Data(), out.Size())) return false;
    }
    return true;
}

}  // namespace datamaker
