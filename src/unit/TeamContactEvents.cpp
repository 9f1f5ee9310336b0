/*
 * Turns a team's two contact stores into stream records and back, and wraps each in an event that
 * can be logged, read and applied. Writing sorts the combatants into lists by kind and puts out
 * their ids, with position and time for remembered contacts. Reading goes in two steps: the bytes
 * fill a ContactRecord of bare ids, then MergeContactMaps looks the ids up and fills the event's
 * own store. Applying an event replaces the team's whole store with the event's. Writer and reader
 * must keep the same list order and field order, since the records carry no tags.
 */
#include "unit/TeamContactEvents.h"

#include <algorithm>

#include "battle/IdRegistry.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// The bytes of one map entry: the u16 id, three floats and the u32 time, 18 in all. It must change
// with the fields that WriteContactMap puts out, because ReadContactMap bounds its count by it.
constexpr std::uint32_t kEntryBytes = 2 + 12 + 4;

// The inverse of ContactKeyOf: a kind added to one needs its case in the other, or its contacts
// are written and then lost on reading. Null when the id finds nothing.
const Combatant* CombatantOf(ContactRecord::List list, std::int32_t id) {
    switch (list) {
    case ContactRecord::kVehicles:
        if (const Vehicle* vehicle = FindVehicleById(id)) return vehicle;
        return nullptr;
    case ContactRecord::kSoldiers:
        if (const Soldier* soldier = FindSoldierById(id)) return soldier;
        return nullptr;
    case ContactRecord::kWeapons:
        if (const WeaponMount* mount = FindWeaponMount(id)) return mount;
        return nullptr;
    default:
        return nullptr;
    }
}

// For older streams the value of kWeapons serves as a count: the lists numbered below it are the
// ones present. Version 37 thus reads vehicles and soldiers and stops there.
std::int32_t ListsAt(std::int32_t version) {
    return version >= kContactWeaponListVersion ? ContactRecord::kLists : ContactRecord::kWeapons;
}

// One store element with the id it is written by. The item points into the store itself, so the
// store must not change while the lists are in use.
struct Keyed {
    const void* item;
    std::int32_t id;
};

// The two overloads let SplitByList walk either store: the sighted set yields combatants, the
// contact map yields entries that hold one.
const Combatant* ObjectOf(const Combatant* object) { return object; }
const Combatant* ObjectOf(const KnownContact& contact) { return contact.object; }

// An id of -1 goes out as 0, so a reader can't tell the two apart.
std::uint16_t WireId(std::int32_t id) { return static_cast<std::uint16_t>(id == -1 ? 0 : id); }

// The store's combatants sorted into the record's three lists, in store
// order (kind and id, so each list comes out by id).
template <class Store, class Out>
void SplitByList(const Store& store, Out& out) {
    // The loop variable has to stay a reference: its address is kept in the lists and must be that
    // of the store's element, not of a copy.
    for (const auto& item : store) {
        const Combatant* object = ObjectOf(item);
        ContactRecord::List list{};
        std::int32_t id = 0;
        // A combatant without a key is dropped here, before the counts are written, so that count
        // and ids agree.
        if (object != nullptr && ContactKeyOf(*object, list, id)) out[list].push_back({&item, id});
    }
}

}  // namespace

bool ContactKeyOf(const Combatant& object, ContactRecord::List& list, std::int32_t& id) {
    switch (object.CombatantKind()) {
    case Combatant::kVehicleKind:
        list = ContactRecord::kVehicles;
        break;
    case Combatant::kSoldierKind:
        list = ContactRecord::kSoldiers;
        break;
    case Combatant::kWeaponKind:
        list = ContactRecord::kWeapons;
        break;
    default:
        // The caller's list and id are left as they were, so they mean something only after true.
        return false;
    }
    id = object.CombatantId();
    return true;
}

// Each event passes just one of the two stores and null for the other. Lists that an old stream
// lacked are empty here and add nothing.
void MergeContactMaps(const ContactRecord& record, SightedSet* set, KnownContactsMap* map) {
    for (std::int32_t list = 0; list < ContactRecord::kLists; ++list) {
        const auto kind = static_cast<ContactRecord::List>(list);
        if (set != nullptr) {
            for (std::int16_t id : record.ids[list]) {
                if (const Combatant* object = CombatantOf(kind, id)) set->insert(object);
            }
        }
        if (map != nullptr) {
            for (const ContactRecord::Entry& entry : record.entries[list]) {
                if (const Combatant* object = CombatantOf(kind, entry.id)) map->insert(object, entry.memory);
            }
        }
    }
}

// ---- the records ----

void WriteContactSet(Stream& stream, const SightedSet& sighted) {
    std::vector<Keyed> lists[ContactRecord::kLists];
    SplitByList(sighted, lists);
    for (const std::vector<Keyed>& list : lists) {
        // The count and the loop below share the limit 0xffff. With 70000 ids in a list, 65535 is
        // written as the count and exactly that many ids follow, which keeps the next list
        // readable.
        stream.WriteU16(static_cast<std::uint16_t>(std::min<std::size_t>(list.size(), 0xffff)));
        for (std::size_t i = 0; i < list.size() && i < 0xffff; ++i) stream.WriteU16(WireId(list[i].id));
    }
}

bool ReadContactSet(Stream& stream, std::int32_t version, ContactRecord& out) {
    // Read into a local record first, so that a stream cut short leaves the caller's record
    // untouched.
    ContactRecord read;
    for (std::int32_t list = 0; list < ListsAt(version); ++list) {
        std::uint16_t count = 0;
        // Each id takes two bytes: with 9 bytes left a count of 5 is refused, before the resize
        // allocates for it.
        if (!stream.ReadU16(count) || count > stream.Remaining() / 2) return false;
        read.ids[list].resize(count);
        for (std::int16_t& id : read.ids[list]) {
            if (!stream.ReadI16(id)) return false;
        }
    }
    // Goes over the weapon list even when the stream had none, so an old stream empties it. The
    // entry lists are not touched, and one record can take both a set and a map.
    for (std::int32_t list = 0; list < ContactRecord::kLists; ++list) out.ids[list] = std::move(read.ids[list]);
    return true;
}

void WriteContactMap(Stream& stream, const KnownContactsMap& contacts) {
    std::vector<Keyed> lists[ContactRecord::kLists];
    SplitByList(contacts, lists);
    for (const std::vector<Keyed>& list : lists) {
        stream.WriteU16(static_cast<std::uint16_t>(std::min<std::size_t>(list.size(), 0xffff)));
        for (std::size_t i = 0; i < list.size() && i < 0xffff; ++i) {
            // The cast holds because these lists were split from a KnownContactsMap; items split
            // from a sighted set point to combatant pointers instead.
            const ContactMemory& memory = static_cast<const KnownContact*>(list[i].item)->memory;
            stream.WriteU16(WireId(list[i].id));
            stream.WriteFloat(memory.position.x);
            stream.WriteFloat(memory.position.y);
            stream.WriteFloat(memory.position.z);
            stream.WriteU32(memory.time);
        }
    }
}

bool ReadContactMap(Stream& stream, std::int32_t version, ContactRecord& out) {
    ContactRecord read;
    for (std::int32_t list = 0; list < ListsAt(version); ++list) {
        std::uint16_t count = 0;
        // With 40 bytes left there is room for two entries of 18, so a count of 3 is refused.
        if (!stream.ReadU16(count) || count > stream.Remaining() / kEntryBytes) return false;
        read.entries[list].resize(count);
        for (ContactRecord::Entry& entry : read.entries[list]) {
            if (!stream.ReadI16(entry.id) || !stream.ReadFloat(entry.memory.position.x) ||
                !stream.ReadFloat(entry.memory.position.y) || !stream.ReadFloat(entry.memory.position.z) ||
                !stream.ReadU32(entry.memory.time)) {
                return false;
            }
        }
    }
    for (std::int32_t list = 0; list < ContactRecord::kLists; ++list) {
        out.entries[list] = std::move(read.entries[list]);
    }
    return true;
}

// ---- 11 ----

TeamSightedEvent::TeamSightedEvent(EventSource& source) : UnitEvent(source) {
    // When the header failed to read, the stream does not stand at the lists, so nothing more is
    // taken from it.
    if (!source.ok) return;
    ContactRecord record;
    source.ok = ReadContactSet(source.stream, source.version, record);
    if (source.ok) MergeContactMaps(record, &sighted, nullptr);
}

void TeamSightedEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    UnitEvent::Write(stream);
    WriteContactSet(stream, sighted);
}

void TeamSightedEvent::Apply() {
    // A replacement, not a merge: contacts the team holds and the event lacks are gone afterwards.
    if (Team* team = TargetTeam()) team->sighted = sighted;
}

// ---- 12 ----

TeamContactsEvent::TeamContactsEvent(EventSource& source) : UnitEvent(source) {
    if (!source.ok) return;
    ContactRecord record;
    source.ok = ReadContactMap(source.stream, source.version, record);
    if (source.ok) MergeContactMaps(record, nullptr, &contacts);
}

void TeamContactsEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    UnitEvent::Write(stream);
    WriteContactMap(stream, contacts);
}

void TeamContactsEvent::Apply() {
    if (Team* team = TargetTeam()) team->knownContacts = contacts;
}

// ---- registration and posting ----

namespace {

// Null both for an id without a unit and for a unit that is not a team.
Team* TeamById(std::int32_t id) {
    Unit* unit = FindUnitById(id);
    return unit != nullptr ? unit->AsTeam() : nullptr;
}

}  // namespace

void RegisterTeamContactEventKinds() {
    RegisterEventKind<TeamSightedEvent>();
    RegisterEventKind<TeamContactsEvent>();
}

void LogTeamSightedEvent(std::int32_t teamId, std::uint32_t time) {
    // The event gets its own copy of the set, so sightings after this moment don't alter what was
    // logged.
    if (Team* team = TeamById(teamId)) PostEvent(new TeamSightedEvent(time, teamId, team->sighted));
}

void LogTeamContactsEvent(std::int32_t teamId, std::uint32_t time) {
    if (Team* team = TeamById(teamId)) PostEvent(new TeamContactsEvent(time, teamId, team->knownContacts));
}
