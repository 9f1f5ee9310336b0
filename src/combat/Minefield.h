#pragma once
// A minefield laid on the map: owned by the battle's minefield list from the
// moment it is made, with an id of the minefield registry. It holds what the
// location route search prices: its side, whether it is known to every
// side, and its state (active, marked, cleared).
//
// Saved record (no version switches): the identity (side, nation, service
// branch, reinforcement and computer groups), the world-object state
// (its position is the sign's), a 3-byte bit group (effort present 1 bit,
// known 1, state 2, large mines 2, kind 4, anti-personnel mines 7,
// anti-tank mines 7), the i16 id (-1 as 0) and the i32 clearing effort when
// present. Read, it lies on the map location of its position. Records come
// from other players' files: a kind outside the minefield kinds, a taken id,
// a location that already holds a minefield or a value that is not a number
// refuses the record, and nothing is made until it was read whole.
#include <cstdint>

#include <string>

#include "battle/ForceElement.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "model/ModelNode.h"
#include "model/WorldObject.h"
#include "platform/Vector3.h"
#include "map/LocationMinefield.h"

class Explosion;
class Stream;
struct MapLocation;

class Minefield : public WorldObject, public LocationMinefield, public ForceElement, public MinefieldIdEntry {
public:
    // Rows of the minefield kinds (0 a field without mines).
    static constexpr std::int32_t kKindCount = 5;

    // A bare field: registered and in the battle's list, no mines, not
    // laid, its contact timer idle and no sign (tests and the record
    // reader build on it).
    Minefield();
    // A new field of the kind (held in the kinds' rows) for the side: its
    // mines counted from the kind's row, its contact timer started, its sign
    // loaded, in the battle's list and computer group, and standing near the
    // map's corner until it is laid (MoveTo).
    Minefield(std::int32_t kind, std::int32_t side, std::int32_t nation, std::int32_t serviceBranch,
              std::int32_t aiGroup);
    ~Minefield() override = default;

    // The contact timer's period (ms).
    static constexpr std::int32_t kContactPeriodMs = 150;
    // Clearing work that marks a field (a field without mines counts five
    // times what it receives and is cleared by it).
    static constexpr std::int32_t kClearingEffortMs = 540000;

    // The saved record.
    void Write(Stream& stream) const;
    // A minefield made from its saved record, registered under its stored id
    // and laid on its location, not yet in the list (the list reader files
    // it); null when refused.
    static Minefield* ReadSaved(Stream& stream, std::int32_t fileVersion);
    // The state message (side state): the i16 id, a bit group (effort
    // present, known, state), the i32 effort when present and only in
    // network play the position.
    void WriteStateMessage(Stream& stream) const;
    // Reads one for the minefield its id names: false, with nothing
    // changed, when none has it, the record is cut short or holds a bad
    // value; applied only with apply (an absent effort leaves the effort).
    static bool ReadStateMessage(Stream& stream, bool apply);

    // Every 150 ms (while mines are left) the soldiers and vehicles under
    // way on its location may set mines off: a soldier with chance
    // (1 - (1 - b)^(v / 53.333332)) x the anti-personnel mines left, b
    // 0.025 (in a marked field, moving carefully, 0.025 / (5 x the
    // soldiers of his unit)), each mine wounding him seriously; a vehicle
    // once per class with chance (1 - base^(v / 53.333332)) x that class's
    // mines left. v is the speed in m/s; one draw per soldier or class.
    virtual void CheckContacts();
    // An explosion nearby may set mines off in sympathy: none for a blast
    // without a crater, or farther than 2.5 x half its crater from the sign
    // (distances below 3.5 m count as 3.5); within half the crater all go
    // off, else each (anti-personnel, anti-tank, large) with chance
    // (1 - (r - 1) / 1.5)^2 for r = distance / half the crater. Those that
    // go off are taken from the counts and each explodes at a random spot.
    virtual void OnBlast(const Explosion& explosion);
    // One mine of the class (0 anti-personnel, 1 anti-tank, 2 large; others
    // count as 0) explodes at the point; a side other than its own and 2
    // finds the field (logged while the battle records); with check it may
    // be spent.
    void Detonate(std::int32_t mineClass, const Vector3& point, std::int32_t bySide, bool check,
                  std::uint32_t source);
    // Up to 50 tries for a point within 6 m of the sign on its own location
    // (the sign itself after that), then Detonate there.
    void DetonateAtRandomSpot(std::int32_t mineClass);
    // With fewer than four mines left the field may be spent (cleared):
    // chance 1, 0.33, 0.1, 0.02 for 0 to 3 mines.
    void CheckExhausted();
    std::int32_t MinesLeft() const { return mines[0] + mines[1] + mines[2]; }
    // Lays it on the location at (x, y): the old location lets it go, the
    // new one points at it, and the sign stands within a metre of the
    // location's ground point (two draws), on the ground.
    void MoveTo(float x, float y);
    // The element's move: strict moves only onto the map and a location
    // that holds no minefield (else nothing happens).
    void MoveToChecked(const Vector3& point, bool strict);
    void MoveTo(const Vector3& point, bool strict) override { MoveToChecked(point, strict); }
    // The location it lies on, or null before it is laid.
    MapLocation* Location() const { return location; }
    // Clearing work of ms milliseconds (five times as much for a field
    // without mines). Once 540,000 ms are reached an active field is marked
    // (its mines stay) or, without mines, cleared (logged while the battle
    // records). True when the field is no longer active.
    bool AddClearingEffort(std::int32_t ms);
    // Texture slot 0 of the sign from the state.
    void UpdateSignTexture();
    // The sign's texture for a state: "mines active", "mines marked",
    // else "mines cleared".
    static const char* SignTextureName(std::int32_t state);

    // ---- showing ----
    // Every object in the world mode of the set-up or while the battle shows
    // all; else only a field of the local side or a known one; then the
    // camera's planes decide.
    bool IsVisible();
    // The sign on the ground at the pose, and the base marker under a
    // selected or marked field.
    void Draw(float opacity) override;
    // Key 0 answers true; key 1 gives the side.
    bool Query(std::int32_t key, std::int32_t* out) override;
    void OnClick() override;
    bool IsSelected() override;

    Minefield* AsMinefield() override { return this; }

    // The map location it lies on, or null before it is laid.
    MapLocation* location = nullptr;
    std::int32_t state = kActive;
    // Its row of the minefield kinds, and the mines left of each class
    // (anti-personnel, anti-tank, large).
    std::int32_t kind = 0;
    std::int32_t mines[3] = {0, 0, 0};
    // Where its sign stands (the world object's position): near the
    // location's centre, on the ground.
    // The side that does not own it has found it (also once one of its mines
    // has gone off): every side's route search then prices it. Event 78
    // carries it with the state.
    bool known = false;

    // Milliseconds of clearing work received.
    std::int32_t clearingEffort = 0;
    GameTimer contactTimer;
    // The "mines sign" model.
    ModelNode sign;

    std::int32_t Side() const override { return identity.side; }
    bool KnownToEverySide() const override { return known; }
    std::int32_t FieldState() const override { return state; }

private:
    struct FromRecord {};
    explicit Minefield(FromRecord);
    // After construction and after reading: the contact timer, the sign and
    // the computer group (a new field joins the battle's list as it is
    // made, a read one is filed by the list reader).
    void FinishSetUp();
};

// Line kind - 1 of the "minefield name" text (kind 0 gets the table's
// fallback text).
void MinefieldName(std::int32_t kind, std::string& out);
