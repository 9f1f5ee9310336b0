#pragma once
// A team's contact stores as game events: what it sees now (11) and what it
// remembers of contacts it lost or suspects (12). The stores hold combatants
// of three kinds, which the records name by id: vehicles by their own id,
// soldiers by theirs, crew-served weapons by their weapon's id (read back as
// the weapon's mount). The lists are written in the stores' kind and id order, so a store is written
// the same way every run.
//
// Layouts after the type byte, the time header and the u16 team id:
//   11 three lists, vehicles, soldiers, crew-served weapons: u16 n, n u16 ids
//   12 the same three lists: u16 n, n entries {u16 id; f32 x, y, z of the
//      last seen position; u32 time of the sighting}
// Streams of format version 37 and older have no weapon lists.
//
// Records come from other players' files and batches: every count is checked
// against the bytes left before anything is allocated, and a record cut
// short refuses the list. Ids are looked up while the record is read (the
// objects exist before the event list); an id that finds nothing is left out
// of the store. The team id is looked up when the event is applied: one that
// finds no team makes it do nothing.
#include <cstdint>
#include <vector>

#include "battle/Combatant.h"
#include "unit/ContactRecord.h"
#include "unit/UnitEvents.h"

// Adds the combatants that the record's id lists name to the set (when
// given), and those of its entry lists with their memory to the map (when
// given). An id that finds nothing, and an object already stored, is
// passed over.
void MergeContactMaps(const ContactRecord& record, SightedSet* set, KnownContactsMap* map);

// Which list of a contact record a combatant goes in and the id it is named
// by; false for a combatant of none of the three kinds.
bool ContactKeyOf(const Combatant& object, ContactRecord::List& list, std::int32_t& id);

// The format version from which the records carry the weapon lists.
inline constexpr std::int32_t kContactWeaponListVersion = 38;

// The records of the two stores (the events' layouts after the team id),
// which the team's saved record and state record carry too. The readers
// keep the ids (out's id lists or entry lists) and refuse a count past the
// bytes left or a record cut short.
void WriteContactSet(Stream& stream, const SightedSet& sighted);
bool ReadContactSet(Stream& stream, std::int32_t version, ContactRecord& out);
void WriteContactMap(Stream& stream, const KnownContactsMap& contacts);
bool ReadContactMap(Stream& stream, std::int32_t version, ContactRecord& out);

class TeamSightedEvent final : public UnitEvent {
public:
    static constexpr int kType = 11;
    TeamSightedEvent(std::uint32_t time, std::int32_t teamId, SightedSet sighted)
        : UnitEvent(time, teamId), sighted(std::move(sighted)) {}
    explicit TeamSightedEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The team's sighted set becomes the event's.
    void Apply() override;
    SightedSet sighted;
};

class TeamContactsEvent final : public UnitEvent {
public:
    static constexpr int kType = 12;
    TeamContactsEvent(std::uint32_t time, std::int32_t teamId, KnownContactsMap contacts)
        : UnitEvent(time, teamId), contacts(std::move(contacts)) {}
    explicit TeamContactsEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The team's known contacts become the event's.
    void Apply() override;
    KnownContactsMap contacts;
};

void RegisterTeamContactEventKinds();
// What the posting functions of turns/EventPosting.h log for 11 and 12 once
// they are registered: the stores of the team the id names as they are now
// (no team: no event).
void LogTeamSightedEvent(std::int32_t teamId, std::uint32_t time);
void LogTeamContactsEvent(std::int32_t teamId, std::uint32_t time);
