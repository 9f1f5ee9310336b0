/*
 * Answers side and visibility questions through the host and the battle, saves and loads the
 * combatant's record, and runs the two contact stores. Each store access builds its key through
 * CombatantKey::Of, so an object is found only while its kind and id match those it was stored
 * under. SightedSet also keeps a count per share, which must change together with its map.
 */
#include "battle/Combatant.h"

#include <cmath>
#include <functional>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "platform/Stream.h"

bool Combatant::IsLocalSide() const {
    BattleHost* host = GetBattleHost();
    return Side() == (host != nullptr ? host->LocalSide() : 0);
}

bool Combatant::IsSeenByPlayer(bool /*notify*/) {
    // Without a battle everything counts as seen.
    return gBattle == nullptr || gBattle->IsVisibleToPlayer(this, nullptr);
}

void Combatant::Write(Stream& stream) const {
    // The masks keep only the low bits, so a level of 9 would be saved as 1. hideMark must stay
    // within 0 to 3, because Read decides from these two bits whether a distance follows.
    stream.WriteBits(static_cast<std::uint32_t>(hideMark) & 3, 2);
    stream.WriteBits(static_cast<std::uint32_t>(spottedLevel) & 7, 3);
    stream.WriteBits(static_cast<std::uint32_t>(levelA) & 7, 3);
    stream.FlushBits();
    stream.WriteI32(value);
    if (hideMark != 0) stream.WriteFloat(nearestThreat);
}

bool Combatant::Read(Stream& stream, std::int32_t fileVersion) {
    std::int32_t readMark = 0;
    std::int32_t readSpotted = 0;
    std::int32_t readLevel = 0;
    std::int32_t readValue = 0;
    float readThreat = kNoThreat;
    // For an older weapon mount nothing is read, so the stream stays in place and the defaults
    // above are stored.
    if (combatantKind_ != kWeaponKind || fileVersion >= kWeaponRecordVersion) {
        if (!stream.LoadBits(1)) return false;
        readMark = static_cast<std::int32_t>(stream.ReadBits(2));
        readSpotted = static_cast<std::int32_t>(stream.ReadBits(3));
        readLevel = static_cast<std::int32_t>(stream.ReadBits(3));
        if (!stream.ReadI32(readValue)) return false;
        if (readMark != 0 && (!stream.ReadFloat(readThreat) || std::isnan(readThreat))) return false;
    }
    // Fields are set only after each read has succeeded; this is what leaves the object unchanged
    // on refusal.
    hideMark = readMark;
    spottedLevel = readSpotted;
    levelA = readLevel;
    value = readValue;
    nearestThreat = readThreat;
    RestartTimer();
    return true;
}

// The random phase spreads the checks of combatants loaded together over the period.
void Combatant::RestartTimer() { concealmentTimer.StartRandomPhase(kConcealmentPeriodMs); }

CombatantKey CombatantKey::Of(const Combatant* object) {
    CombatantKey key;
    if (object == nullptr) return key;
    key.kind = object->CombatantKind();
    key.id = object->CombatantId();
    key.object = object;
    return key;
}

bool CombatantKey::operator<(const CombatantKey& other) const {
    if (kind != other.kind) return kind < other.kind;
    if (id != other.id) return id < other.id;
    // Registered ids are unique within a kind: only objects without one
    // (id -1) get here with two different objects.
    if (id > 0) return false;
    // std::less gives a total order over unrelated pointers, which the built-in comparison does
    // not promise.
    return std::less<const Combatant*>()(object, other.object);
}

std::size_t SightedSet::ShareOf(const CombatantKey& key) {
    // Keys that compare equal have the same kind and id (objects without an
    // id share the share of their kind).
    const std::uint32_t id = key.id > 0 ? static_cast<std::uint32_t>(key.id) : 0u;
    // Id 1 of kind 0 gives 0x9E3779B1, whose top byte is share 158. That byte reaches 255 at most,
    // so raising kShares above 256 would leave the extra shares empty.
    const std::uint32_t mixed = (id * 2654435761u) ^ (static_cast<std::uint32_t>(key.kind) * 40503u);
    return static_cast<std::size_t>(mixed >> 24) % kShares;
}

bool SightedSet::insert(const Combatant* object) {
    if (object == nullptr) return false;
    const CombatantKey key = CombatantKey::Of(object);
    // A refused duplicate must not raise the count, or the share would never return to zero.
    if (!entries_.emplace(key, object).second) return false;
    ++shareCounts_[ShareOf(key)];
    return true;
}

bool SightedSet::erase(const Combatant* object) {
    if (object == nullptr) return false;
    const CombatantKey key = CombatantKey::Of(object);
    if (entries_.erase(key) == 0) return false;
    --shareCounts_[ShareOf(key)];
    return true;
}

bool SightedSet::contains(const Combatant* object) const {
    if (object == nullptr) return false;
    const CombatantKey key = CombatantKey::Of(object);
    // A count of zero proves absence. Any other count may come from different keys in the same
    // share, so the map decides.
    return shareCounts_[ShareOf(key)] != 0 && entries_.count(key) != 0;
}

bool SightedSet::operator==(const SightedSet& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    auto a = entries_.begin();
    // The sizes are equal by now, so a cannot run past its end while b is walked.
    for (auto b = other.entries_.begin(); b != other.entries_.end(); ++a, ++b) {
        if (a->second != b->second) return false;
    }
    return true;
}

bool KnownContactsMap::insert(const Combatant* object, const ContactMemory& memory) {
    if (object == nullptr) return false;
    return entries_.emplace(CombatantKey::Of(object), KnownContact{object, memory}).second;
}

void KnownContactsMap::assign(const Combatant* object, const ContactMemory& memory) {
    if (object == nullptr) return;
    entries_[CombatantKey::Of(object)] = KnownContact{object, memory};
}

// The pointer leads into the map and holds until that entry is erased or the map cleared;
// inserting other contacts does not move it.
ContactMemory* KnownContactsMap::find(const Combatant* object) {
    if (object == nullptr) return nullptr;
    const auto at = entries_.find(CombatantKey::Of(object));
    return at != entries_.end() ? &at->second.memory : nullptr;
}

const ContactMemory* KnownContactsMap::find(const Combatant* object) const {
    if (object == nullptr) return nullptr;
    const auto at = entries_.find(CombatantKey::Of(object));
    return at != entries_.end() ? &at->second.memory : nullptr;
}

bool KnownContactsMap::erase(const Combatant* object) {
    return object != nullptr && entries_.erase(CombatantKey::Of(object)) != 0;
}

bool KnownContactsMap::operator==(const KnownContactsMap& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    auto a = entries_.begin();
    for (auto b = other.entries_.begin(); b != other.entries_.end(); ++a, ++b) {
        const KnownContact& x = a->second;
        const KnownContact& y = b->second;
        if (x.object != y.object || x.memory.time != y.memory.time || !(x.memory.position == y.memory.position)) {
            return false;
        }
    }
    return true;
}
