#pragma once
// The battle: one object (gBattle) from the battle's construction to its
// destruction.
//
// So far it holds what the network play needs of it: its phase and the
// phase's world mode, the clock, the end requests of the two sides, the
// reinforcement arrival times, the host's last event time, the objects that
// order messages may name, and the handlers of the battle's network messages.
// The simulation, the phase table and the object lists join it with their
// subsystems; where a handler hands on to them is marked below.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/BattleObjectIndex.h"
#include "battle/OrderMessage.h"
#include "map/BattleQueries.h"

class Building;
class MemoryStream;
class MessageSender;
class Stream;

// The battle's lists of world objects (more kinds join with their
// subsystems). Every building is in buildings at its own index and in
// either standingBuildings or collapsedBuildings; the battle owns them.
struct BattleLists {
    std::vector<Building*> buildings;
    std::vector<Building*> standingBuildings;
    std::vector<Building*> collapsedBuildings;
};

class Battle final : public BattleQueries {
public:
    // Creates the battle in the given row of the phase table; it becomes
    // gBattle.
    explicit Battle(std::int32_t startPhase);
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // ---- phase and clock ----
    std::int32_t Phase() const { return phase_; }
    // Enters a row of the phase table: its world mode and clock flag become
    // the battle's. (The row's entry action joins with the phase sequencer.)
    void EnterPhase(std::int32_t phase);
    // The world mode of the current phase (0 no battle world, 1 deployment,
    // 2 battle under way); SetWorldMode overrides it until the next phase.
    std::int32_t WorldMode() const { return worldMode_; }
    void SetWorldMode(std::int32_t mode) { worldMode_ = mode; }
    // Whether the current phase holds the joiner's clock behind the host's
    // events (the phase's first interface flag); overridable like the mode.
    bool ThrottlesClock() const { return throttlesClock_; }
    void SetThrottlesClock(bool on) { throttlesClock_ = on; }
    // The phase sequencer's step to the next phase (done by Go, by a done
    // message and by a side state); counted until the sequencer takes them.
    void AdvancePhase() { ++phaseAdvances_; }
    std::int32_t PhaseAdvances() const { return phaseAdvances_; }
    // The game clock.
    void SetClockRunning(bool running);
    // The end of the battle with the end-of-battle data (or none).
    void EndBattle(Stream* data);
    bool Ended() const { return ended_; }

    // ---- network ----
    // Where the battle's own messages go (the application's session).
    void SetMessageSender(MessageSender* sender) { sender_ = sender; }
    MessageSender* Sender() const { return sender_; }

    // The peer left or the connection broke. With the command panel: stops
    // the clock and asks the player to confirm (the battle stays); answers
    // false. Without it: answers true, and the caller destroys the battle and
    // shows the main menu.
    bool OnPeerLeft();
    // Message 6: one i32 arrival time (s) per reinforcement entry, in list
    // order. False, with nothing changed, when the payload holds fewer.
    bool OnReinforcementTimes(Stream& payload);
    // Answer to message 13: message 6 (immediate); nothing without entries.
    void SendReinforcementTimes();
    // Messages 10 and 11: the host's 24-bit step time and the step's events.
    // A compressed block that is damaged or expands too far is refused
    // (false) and changes nothing.
    bool OnEvents(MemoryStream& payload, bool compressed);
    // Messages 7 (a compressed side state) and 8 (null): then the phase
    // change. A damaged block is refused (false): no phase change.
    bool OnSideState(MemoryStream* payload);
    // Message 7 (queued) with the local side's state.
    void SendSideState();
    // Kinds 14 to 35 and 41, from the machine playing senderSide: read,
    // checked against the battle's objects and, when accepted, carried out.
    // A payload too short for its kind answers kBadValue.
    OrderCheck OnOrderMessage(int kind, Stream& payload, std::int32_t senderSide);

    // Objects that order messages may name.
    BattleObjectIndex& Objects() { return objects_; }

    // ---- buildings ----
    // Takes the building into the lists: its index becomes its position in
    // the list by index, and it goes to the standing or the collapsed list
    // by whether it is rubble. False (the caller keeps it) once the list
    // holds as many buildings as an interior position can name.
    bool AddBuilding(Building* building);
    // Moves a building between the standing and the collapsed list; true
    // when it moved.
    bool SetBuildingCollapsed(Building* building, bool collapsed);
    // The first standing building whose bounds and footprint hold the ground
    // point (at its base height). With quickReject a point whose cell is off
    // the map has none.
    Building* BuildingAtGroundPoint(float x, float y, bool quickReject) override;
    BattleLists lists;

    // The command panel exists (the peer-left confirmation opens on it).
    bool HasCommandPanel() const { return hasCommandPanel_; }
    void SetHasCommandPanel(bool has) { hasCommandPanel_ = has; }
    // The peer-left confirmation was asked for.
    bool PeerLeftConfirmation() const { return peerLeftConfirmation_; }

    // End requests of the two sides: 0 none, 1 cease-fire offered, 2 surrender.
    std::int32_t endRequests[2] = {0, 0};
    // Arrival times (s) of the reinforcement entries, in list order.
    std::vector<std::int32_t> reinforcementTimes;
    // The host's last reported game time and the local game time at which
    // that report arrived (ms).
    std::int32_t hostTime = 0;
    std::int32_t hostTimeArrival = 0;
    // The last accepted order message (what the order methods are called with).
    OrderMessage lastOrder;
    std::int32_t ordersApplied = 0;

private:
    void ApplyOrder(const OrderMessage& order);
    void DeleteBuildings();

    std::int32_t phase_ = 0;
    std::int32_t worldMode_ = 0;
    std::int32_t phaseAdvances_ = 0;
    bool throttlesClock_ = false;
    bool ended_ = false;
    bool hasCommandPanel_ = false;
    bool peerLeftConfirmation_ = false;
    MessageSender* sender_ = nullptr;
    BattleObjectIndex objects_;
};

extern Battle* gBattle;

// The stream that compressed event batches expand into: made on first use,
// kept until ReleaseEventBatchStream (program exit, tests).
MemoryStream& EventBatchStream();
void ReleaseEventBatchStream();
