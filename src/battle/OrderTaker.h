#pragma once
// The base of everything that takes orders and stands in the battle's unit
// lists: teams, squads and soldiers. The battle reaches these objects only
// through this base: it deletes them through it when the battle ends, and it
// tells every active one when a soldier, team or squad leaves play.
//
// An order-taker holds the order it carries out and at most one waiting to
// start (there is no queue: a second pending order replaces the first), its
// number within its parent, and its state id (a soldier's action, a team's
// or squad's status) with the game time of the last change.
//
// Saved form (inside the soldier and unit records; no version changes it):
// a 1-byte bit group, active (1 bit) and number (7 bits); the state as an
// i16; the state time as a u32; the current and the pending Order records.
//
// State-message form: the active byte; in network play also the state id as
// one signed byte and the current order. Both forms come from other players'
// files and from the peer: the readers take the whole record into a copy and
// apply it only once it was read in full.
//
// A destructor of a derived class must not reach another listed object: the
// battle deletes its lists in a fixed order, and whatever it names may
// already be gone.
#include <cstdint>

#include "battle/Order.h"

class Soldier;
class Squad;
class Stream;
class Team;
struct Vector3;

class OrderTaker {
public:
    OrderTaker() = default;
    // A new object with its number and first state, stamped now.
    OrderTaker(std::int32_t number, std::int32_t state);
    virtual ~OrderTaker() = default;
    OrderTaker(const OrderTaker&) = delete;
    OrderTaker& operator=(const OrderTaker&) = delete;

    // ---- the battle's calls ----
    // After a whole battle was read: the saved ids in both orders become
    // objects. Overriders resolve their own references and call this.
    virtual void ResolveIds();
    // The pending order just became current (read it from currentOrder; it
    // may set a new pending one). Answers what StartPendingOrder answers;
    // true in the base.
    virtual bool OnOrderStarted() { return true; }
    // After every SetState, with the old and the new id (the new one is
    // current already).
    virtual void OnStateChanged(std::int32_t /*oldState*/, std::int32_t /*newState*/) {}
    // Puts the object into the battle's active unit list or moves it to the
    // removed one (Battle::SetUnitActive); teams, squads and soldiers also
    // move in the lists of their own kind. Nothing without a battle.
    virtual void SetActive(bool active);
    // The battle's notices to every active unit (a copy of the list is
    // walked, so a receiver may leave it meanwhile).
    virtual void OnSoldierRemoved(Soldier* soldier);
    virtual void OnTeamRemoved(Team* team);
    virtual void OnSquadRemoved(Squad* squad);
    // Map locations first .. last stopped existing (a building collapsed:
    // its storeys, with single false and flag true; a storey that fell or a
    // crushed wall's location: one, with single true and flag whether its
    // rubble went too). point is where the first stood on the ground. An
    // order or position that names one of them is cancelled or moved; a
    // soldier standing there dies and is set down.
    virtual void OnLocationsRemoved(const Vector3& point, std::int32_t first, std::int32_t last, bool single,
                                    bool flag);
    // The per-step update with the step's game ms (0 refreshes a paused
    // world). The base does nothing.
    virtual void Tick(std::uint32_t ms);
    // Leaves play: SetActive(false) (a team also leaves its squad).
    virtual void Deactivate();

    // ---- orders ----
    // Copies the order into the pending slot, replacing any pending one.
    void SetPendingOrder(const Order& order);
    // The pending order becomes current and the slot empties, then
    // OnOrderStarted answers; false, with nothing changed, when none waits.
    // A soldier first brings his animation set up to date.
    virtual bool StartPendingOrder();
    // Stamps the game time, stores the id and calls OnStateChanged, also
    // when the id does not change; an id the object has no row for
    // (AcceptsState false) changes nothing.
    void SetState(std::int32_t newState);
    // Whether the id names one of the object's states; any id in the base.
    virtual bool AcceptsState(std::int32_t /*id*/) const { return true; }
    // The pending order's kind, else the current one's, has the vehicle flag.
    bool HasVehicleOrder() const;
    // The pending order is carried out where the soldier stands.
    bool PendingInPlaceOrder() const;
    // The pending order moves the object.
    bool PendingOrderMoves() const;

    // ---- records ----
    void Write(Stream& stream) const;
    // Reads the saved form into this part; false, with nothing changed, for
    // a record cut short or an order the table does not know. The active
    // flag is stored only: the owner's loader files the object.
    bool Read(Stream& stream, std::int32_t fileVersion);

    // What one state message carries, read before it is applied.
    struct NetState {
        bool active = false;
        bool network = false;  // the message carries the state and order
        std::int32_t state = 0;
        Order currentOrder;
    };
    // The state-message form; the network part only in network play.
    void WriteNetState(Stream& stream) const;
    // False for a record cut short or a bad order.
    static bool ReadNetState(Stream& stream, NetState& out);
    // Stores what was read (the state without SetState's stamp and hook),
    // then SetActive when the object is active or in network play.
    void ApplyNetState(const NetState& state);

    Order currentOrder;
    Order pendingOrder;
    // Whether the object takes part in play (follows SetActive).
    bool active = false;
    // Its number within its parent, 0 to 127.
    std::int32_t number = 0;
    // The state id and the game time it was last set.
    std::int32_t state = 0;
    std::uint32_t stateTime = 0;
};
