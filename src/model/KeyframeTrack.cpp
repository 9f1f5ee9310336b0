/*
 * Reads, writes and samples the timed keys of one bone. Read checks both key lists and then fills
 * their time tables; a sample uses its table to jump close to the wanted time and walks from there
 * to the surrounding pair of keys. RemoveDrift changes key values but no times, so the tables
 * still fit afterwards. Code that shortens a key list must call BuildTimeTables before the next
 * sample, since a stale table could hold an index past the end of the list.
 */
#include "model/KeyframeTrack.h"

#include <cmath>
#include <cstdint>

#include "platform/ResourceManager.h"
#include "platform/Stream.h"

namespace {

// Key times must not run backwards nor lie past the limit.
template <typename Key>
bool TimesAreUsable(const std::vector<Key>& keys) {
    // Equal neighbouring times pass; a decrease is refused, because BuildTable takes its size from
    // the last key and would write outside the table if an earlier key had a later time.
    std::uint32_t previous = 0;
    for (const Key& key : keys) {
        if (key.time < previous || key.time > KeyframeTrack::kMaxKeyTimeMs) return false;
        previous = key.time;
    }
    return true;
}

// Where several keys share a slot the later one overwrites the earlier. Keys at 0, 40 and 200 ms
// fall in slots 0, 1 and 6, which gives the table 0 1 1 1 1 1 2. The limit on key times holds a
// table to about 108000 slots.
template <typename Key>
void BuildTable(const std::vector<Key>& keys, std::vector<std::int16_t>& table) {
    table.clear();
    if (keys.empty()) return;
    table.assign(TimeTableSlot(keys.back().time) + 1, -1);
    for (std::size_t i = 0; i < keys.size(); ++i) table[TimeTableSlot(keys[i].time)] = static_cast<std::int16_t>(i);
    // This is -1 when the first key lies beyond slot 0, and the slots up to that key then stay -1.
    std::int16_t carried = table[0];
    for (std::size_t j = 1; j < table.size(); ++j) {
        if (table[j] < 0) {
            table[j] = carried;
        } else {
            carried = table[j];
        }
    }
}

// The pair of keys (k, k + 1) around t, for first time <= t < last time, and
// the fraction of t between them. The table brings k near t; the walk then
// makes the pair bracket t whatever the keys' spacing, and the fraction is
// taken from signed differences.
template <typename Key>
std::size_t BracketingPair(const std::vector<Key>& keys, const std::vector<std::int16_t>& table, std::uint32_t t,
                           float& f) {
    // This truncates while TimeTableSlot rounds, so the key found may lie on either side of t.
    // With keys at 0, 10 and 100 ms and t = 5, slot 0 holds key 1, and the first walk steps back
    // to key 0. With t = 30 and a key at 20 ms, that key sits in slot 1 while the lookup uses slot
    // 0, so the second walk has to step forward.
    const std::uint32_t slot = static_cast<std::uint32_t>(static_cast<float>(t) * 0.03f);
    std::int32_t k = table.empty() ? 0 : table[slot < table.size() ? slot : table.size() - 1];
    if (k < 0) k = 0;
    std::size_t i = static_cast<std::size_t>(k);
    while (i > 0 && keys[i].time > t) --i;
    while (i + 2 < keys.size() && keys[i + 1].time <= t) ++i;
    // Key i + 1 exists here: t lies before the last key's time, so the backward walk leaves the
    // last key, and the forward walk stops at the last pair.
    const std::int64_t from = keys[i].time;
    const std::int64_t to = keys[i + 1].time;
    // Keys at 100 and 300 ms with t = 150 give 50 / 200 = 0.25.
    f = to > from ? static_cast<float>(static_cast<std::int64_t>(t) - from) / static_cast<float>(to - from) : 0.0f;
    return i;
}

// The value of keys at t: none without keys, the last key's at or after it,
// the first key's before it, else blend of the pair around t.
template <typename Key, typename Value, typename Blend>
void SampleKeys(const std::vector<Key>& keys, const std::vector<std::int16_t>& table, std::uint32_t t,
                const Value& none, Value& out, Blend blend) {
    if (keys.empty()) {
        out = none;
    } else if (t >= keys.back().time) {
        out = keys.back().value;
    } else if (t <= keys.front().time) {
        out = keys.front().value;
    } else {
        // Getting here means t lies strictly between the first and the last time, so there are at
        // least two keys, as BracketingPair needs. A single key is answered by the tests above.
        float f = 0.0f;
        const std::size_t i = BracketingPair(keys, table, t, f);
        blend(keys[i].value, keys[i + 1].value, f, out);
    }
}

}  // namespace

// Rounds to the nearest slot: 16 ms gives 0.98 and slot 0, 17 ms gives 1.01 and slot 1.
std::uint32_t TimeTableSlot(std::uint32_t timeMs) {
    return static_cast<std::uint32_t>(static_cast<float>(timeMs) * 0.03f + 0.5f);
}

// Both lists are read into locals and handed over only after every check, so a refused record
// leaves the flags, keys and tables as they were.
bool KeyframeTrack::Read(Stream& stream) {
    if (!LinkedScenePart::Read(stream)) return false;
    std::uint32_t readFlags = 0;
    std::uint32_t count = 0;
    if (!stream.ReadU32(readFlags) || !stream.ReadU32(count)) return false;
    // Dividing the bytes left avoids the overflow that count x 16 could have: 100 bytes left allow
    // at most 6 position keys. kMaxKeys keeps each index within the table's 16-bit signed entries.
    if (count > kMaxKeys || count > stream.Remaining() / kPositionKeyBytes) return false;
    std::vector<PositionKey> positions(count);
    for (PositionKey& key : positions) {
        if (!stream.ReadU32(key.time) || !stream.ReadFloat(key.value.x) || !stream.ReadFloat(key.value.y) ||
            !stream.ReadFloat(key.value.z)) {
            return false;
        }
    }
    if (!stream.ReadU32(count) || count > kMaxKeys || count > stream.Remaining() / kRotationKeyBytes) return false;
    std::vector<RotationKey> rotations(count);
    for (RotationKey& key : rotations) {
        if (!stream.ReadU32(key.time) || !stream.ReadFloat(key.value.w) || !stream.ReadFloat(key.value.x) ||
            !stream.ReadFloat(key.value.y) || !stream.ReadFloat(key.value.z)) {
            return false;
        }
    }
    if (!TimesAreUsable(positions) || !TimesAreUsable(rotations)) return false;
    flags = readFlags;
    positionKeys = std::move(positions);
    rotationKeys = std::move(rotations);
    BuildTimeTables();
    return true;
}

// Nothing is checked here; the caller must keep to the key count, time order and time limit that
// Read accepts, or the record cannot be read back.
void KeyframeTrack::Write(Stream& stream, const std::string& name, const std::string& parentName,
                          std::uint32_t trackFlags, const std::vector<PositionKey>& positions,
                          const std::vector<RotationKey>& rotations) {
    LinkedScenePart::Write(stream, name, parentName);
    stream.WriteU32(trackFlags);
    stream.WriteU32(static_cast<std::uint32_t>(positions.size()));
    for (const PositionKey& key : positions) {
        stream.WriteU32(key.time);
        stream.WriteFloat(key.value.x);
        stream.WriteFloat(key.value.y);
        stream.WriteFloat(key.value.z);
    }
    stream.WriteU32(static_cast<std::uint32_t>(rotations.size()));
    for (const RotationKey& key : rotations) {
        stream.WriteU32(key.time);
        stream.WriteFloat(key.value.w);
        stream.WriteFloat(key.value.x);
        stream.WriteFloat(key.value.y);
        stream.WriteFloat(key.value.z);
    }
}

void KeyframeTrack::BuildTimeTables() {
    BuildTable(positionKeys, positionTable);
    BuildTable(rotationKeys, rotationTable);
}

void KeyframeTrack::SamplePosition(std::uint32_t timeMs, Vector3& out) const {
    SampleKeys(positionKeys, positionTable, timeMs, Vector3{0.0f, 0.0f, 0.0f}, out,
               [](const Vector3& a, const Vector3& b, float f, Vector3& v) {
                   v = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
               });
}

void KeyframeTrack::SampleRotation(std::uint32_t timeMs, Quaternion& out) const {
    SampleKeys(rotationKeys, rotationTable, timeMs, Quaternion::Identity(), out,
               [](const Quaternion& a, const Quaternion& b, float f, Quaternion& q) { q.Slerp(a, b, f); });
}

// The detrend switch concerns positions only; the turn is spread over the keys by time in both
// cases. The axis is written only when angle is not null.
void KeyframeTrack::RemoveDrift(bool detrend, float* dx, float* dy, float* dz, float* angle, Vector3& axis) {
    float* outputs[3] = {dx, dy, dz};
    if (dx != nullptr || dy != nullptr || dz != nullptr) {
        if (positionKeys.size() < 2) {
            for (float* out : outputs) {
                if (out != nullptr) *out = 0.0f;
            }
        } else {
            // Copies, because the loop below rewrites the first and last keys themselves.
            const PositionKey first = positionKeys.front();
            const PositionKey last = positionKeys.back();
            const float span = static_cast<float>(last.time - first.time);
            const float firstValue[3] = {first.value.x, first.value.y, first.value.z};
            const float lastValue[3] = {last.value.x, last.value.y, last.value.z};
            for (int a = 0; a < 3; ++a) {
                if (outputs[a] == nullptr) continue;
                const float moved = lastValue[a] - firstValue[a];
                *outputs[a] = moved;
                for (PositionKey& key : positionKeys) {
                    float* v = a == 0 ? &key.value.x : a == 1 ? &key.value.y : &key.value.z;
                    if (detrend) {
                        // With x = 0, 3, 10 at 0, 500 and 1000 ms, moved is 10 and the shares are
                        // 0, 0.5 and 1, so the keys become 0, -2, 0. If all keys have one time,
                        // the share is 0 and they stay unchanged.
                        const float share = span > 0.0f ? static_cast<float>(key.time - first.time) / span : 0.0f;
                        *v -= share * moved;
                    } else {
                        *v = firstValue[a];
                    }
                }
            }
        }
    }
    if (angle == nullptr) return;
    if (rotationKeys.size() < 2) {
        *angle = 0.0f;
        axis = {0.0f, 0.0f, 1.0f};
        return;
    }
    const RotationKey first = rotationKeys.front();
    const RotationKey& last = rotationKeys.back();
    const float span = static_cast<float>(last.time - first.time);
    // For a unit quaternion the conjugate is the inverse, so the product with the first key below
    // is the turn that leads from the last key to the first.
    Quaternion c(last.value.w, -last.value.x, -last.value.y, -last.value.z);
    // A damaged file's zero (or non-finite) key is no rotation: it counts as
    // none, so that normalising it cannot fill the keys with NaN.
    const float norm = c.NormSquared();
    if (norm > 0.0f && std::isfinite(norm)) {
        c.Normalize();
    } else {
        c = Quaternion::Identity();
    }
    Quaternion turn;
    turn.SetProduct(c, first.value);
    turn.ToAxisAngle(axis, *angle);
    // The first key would have share 0 and so stays out of the loop. The last has share 1 and gets
    // the whole turn, where its own rotation cancels against c and the first key's remains.
    for (std::size_t i = 1; i < rotationKeys.size(); ++i) {
        RotationKey& key = rotationKeys[i];
        const float share = span > 0.0f ? static_cast<float>(key.time - first.time) / span : 0.0f;
        Quaternion part;
        part.Slerp(Quaternion::Identity(), turn, share);
        Quaternion result;
        result.SetProduct(key.value, part);
        key.value = result;
    }
}

// A level that does not fit 16 bits becomes 0 instead of wrapping: 70000 would otherwise be stored
// as 4464.
void KeyframeTrack::BindBoneLevel(const ResourceManager& resources) {
    const std::int32_t level = resources.BoneLevelOfId(nameId);
    boneLevel = level > 0 && level <= 0xffff ? static_cast<std::uint16_t>(level) : 0;
}
