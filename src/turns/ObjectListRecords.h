#pragma once
// The object lists of the battle as records: every list is an i32 count and
// its objects' records, each written and read by the object's own class; the
// side-state message carries per-side lists, an i16 count and the objects of
// one side, each as its class's state record. Objects refer to each other by
// id in the records; after the last list has been read a fix-up pass turns
// the stored ids back into pointers (BattleObjectLists.h gives the battle's
// order).
//
// The list code never looks inside a record: it reaches each kind through
// its ObjectRecords, the operations that name the kind's own readers and
// writers (turns/BattleRecords.h; tests give it small kinds of their own). A
// kind whose entry has no writer writes an empty list and reads only an
// empty one.
//
// Lists come from other people's files, so the readers trust nothing: a
// count below 0 or above what the bytes left can hold (count x the kind's
// smallest record) refuses the list before anything is made, and a record
// its owner refuses refuses the list (the failure is passed on; the battle
// being read is then dropped whole by its reader).
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/BattleList.h"
#include "battle/ObjectPool.h"
#include "platform/Stream.h"

class OrderTaker;

// One kind's records as the list code calls them.
template <class T>
struct ObjectRecords {
    // The object's record.
    void (*write)(Stream& stream, T& object) = nullptr;
    // One object made from its record. Kinds that file themselves (into
    // their battle list) answer the object only as a sign of success; for the
    // others the reader appends it. Null refuses the record.
    T* (*read)(Stream& stream) = nullptr;
    // Kinds whose record changed between file versions read through this
    // one instead (when set).
    T* (*readInVersion)(Stream& stream, std::int32_t fileVersion) = nullptr;
    // Pooled kinds: the object constructed in a taken slot and its record
    // read, as a file of fileVersion stores it. Null refuses the record and
    // leaves nothing constructed there.
    T* (*readInSlot)(void* slot, Stream& stream, std::int32_t fileVersion) = nullptr;
    // The stored ids back to pointers; soldiers then refresh themselves after
    // every soldier was resolved.
    void (*resolveIds)(T& object) = nullptr;
    void (*afterLoad)(T& object) = nullptr;
    // The per-side state record and the side of the object's identity. The
    // start-of-turn snapshot writes the same records.
    void (*writeState)(Stream& stream, T& object) = nullptr;
    // Reads one state record: the id it begins with names an existing
    // object, the whole record is read, and only then applied to it (with
    // apply false it is only checked). False, with nothing changed, for a
    // record cut short, an id that names no object of the kind or a value
    // the kind refuses.
    bool (*readState)(Stream& stream, bool apply) = nullptr;
    // The side of the object that the state record at the stream's position
    // names, or -1 when it names none; the stream is left where it was (or
    // anywhere when the record is cut short: the caller refuses it then).
    // The side-state message takes only the sender's side's records.
    std::int32_t (*recordSide)(Stream& stream) = nullptr;
    std::int32_t (*side)(T& object) = nullptr;
    // The kind of an entry of a waiting list of order-takers (squads, teams
    // and soldiers wait as order-takers).
    T* (*fromOrderTaker)(OrderTaker* taker) = nullptr;
    // The fewest bytes one record takes (at least 1).
    std::uint32_t minRecordBytes = 1;
    // The reader appends what read answers (buildings, rubble, projectiles).
    bool readerAppends = false;
    // The owning list's deleter for what the reader appends (effects).
    void (*destroy)(T* object) = nullptr;
};

// Whether count records of at least minRecordBytes each fit in the stream's
// remaining bytes (a count below 0 never does).
bool ListCountFits(Stream& stream, std::int32_t count, std::uint32_t minRecordBytes);

// ---- whole lists ----

template <class T>
void WriteObjectList(Stream& stream, const BattleList<T>& list, const ObjectRecords<T>& hooks) {
    if (hooks.write == nullptr) {
        stream.WriteI32(0);
        return;
    }
    stream.WriteI32(static_cast<std::int32_t>(list.Size()));
    for (T* object : list) hooks.write(stream, *object);
}

// The active list followed by the waiting list, as one list.
template <class T, class W>
void WriteMergedObjectList(Stream& stream, const BattleList<T>& active, const BattleList<W>& waiting,
                           const ObjectRecords<T>& hooks) {
    BattleList<T> merged;
    for (T* object : active) merged.Append(object);
    for (W* object : waiting) {
        if constexpr (std::is_same_v<T, W>) {
            merged.Append(object);
        } else {
            T* asKind = hooks.fromOrderTaker != nullptr ? hooks.fromOrderTaker(object) : nullptr;
            if (asKind != nullptr) merged.Append(asKind);
        }
    }
    WriteObjectList(stream, merged, hooks);
}

// Reads the count and the records into list (kinds that file themselves
// leave it alone). False when the count is refused or a record was.
template <class T>
bool ReadObjectList(Stream& stream, BattleList<T>& list, const ObjectRecords<T>& hooks,
                    typename BattleList<T>::Deleter deleter = nullptr, std::int32_t fileVersion = 0) {
    std::int32_t count = 0;
    if (!stream.ReadI32(count)) return false;
    if (count == 0) return true;
    if ((hooks.read == nullptr && hooks.readInVersion == nullptr) ||
        !ListCountFits(stream, count, hooks.minRecordBytes)) {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        T* object = hooks.readInVersion != nullptr ? hooks.readInVersion(stream, fileVersion) : hooks.read(stream);
        if (object == nullptr) return false;
        if (hooks.readerAppends) list.Append(object, deleter);
    }
    return true;
}

// Pooled kinds: each record in a slot taken from the pool (a new page when
// the free list is empty), appended to the pool's companion list.
template <class T>
bool ReadPooledObjectList(Stream& stream, ObjectPool& pool, BattleList<T>& list, const ObjectRecords<T>& hooks,
                          std::int32_t fileVersion) {
    std::int32_t count = 0;
    if (!stream.ReadI32(count)) return false;
    if (count == 0) return true;
    if (hooks.readInSlot == nullptr || !ListCountFits(stream, count, hooks.minRecordBytes)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        void* slot = pool.TakeSlot();
        T* object = hooks.readInSlot(slot, stream, fileVersion);
        if (object == nullptr) {
            pool.ReturnSlot(slot);
            return false;
        }
        list.Append(object);
    }
    return true;
}

// The fix-up of every object of the list, in list order.
template <class T>
void FixUpObjectList(const BattleList<T>& list, void (*fixUp)(T&)) {
    if (fixUp == nullptr) return;
    for (T* object : list.Snapshot()) fixUp(*object);
}

// ---- lists of records held in place (the launch queue) ----

template <class R>
void WriteInPlaceList(Stream& stream, const std::vector<R>& list, void (*write)(Stream&, const R&)) {
    stream.WriteI32(static_cast<std::int32_t>(list.size()));
    for (const R& record : list) write(stream, record);
}

// The list is resized only once count x recordBytes (the record's size in
// the file's version) fits in what remains; a refused record refuses the
// list, which is then left as it was.
template <class R>
bool ReadInPlaceList(Stream& stream, std::vector<R>& list, std::uint32_t recordBytes,
                     bool (*read)(Stream&, R&, std::int32_t), std::int32_t fileVersion) {
    std::int32_t count = 0;
    if (!stream.ReadI32(count) || !ListCountFits(stream, count, recordBytes)) return false;
    std::vector<R> records(static_cast<std::size_t>(count));
    for (R& record : records) {
        if (!read(stream, record, fileVersion)) return false;
    }
    list = std::move(records);
    return true;
}

// ---- per-side lists of the side-state message ----

// The i16 count of the side's objects, then each one's state record.
template <class T>
void WriteSideObjectList(Stream& stream, const BattleList<T>& list, std::int32_t side,
                         const ObjectRecords<T>& hooks) {
    if (hooks.writeState == nullptr || hooks.side == nullptr) {
        stream.WriteI16(0);
        return;
    }
    std::int32_t count = 0;
    for (T* object : list) {
        if (hooks.side(*object) == side) ++count;
    }
    stream.WriteI16(static_cast<std::int16_t>(count));
    for (T* object : list) {
        if (hooks.side(*object) == side) hooks.writeState(stream, *object);
    }
}

// ---- the empty map objects ----

// Only their count is stored; from version 48 on.
inline constexpr std::int32_t kFirstEmptyObjectCountVersion = 48;
