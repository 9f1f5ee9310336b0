#pragma once
// The posting functions of game events, one per kind: the code that changes
// the world calls the function of its kind, which builds the event and logs
// it (the caller has asked Battle::RecordsEvents). A kind whose event class
// has not joined yet only reports the call to the installed probe, so that
// its posters can be built and tested first.
#include <cstdint>

class EventPostingProbe {
public:
    virtual ~EventPostingProbe() = default;
    // A kind without its event class was posted: type byte, the object's
    // 16-bit id and the game time.
    virtual void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t time) = 0;
};
// The probe (tests), or null.
void SetEventPostingProbe(EventPostingProbe* probe);

// Event 73: an armed IED went off (its id, 0 for -1).
inline constexpr std::int32_t kIedWentOffEvent = 73;
void PostIedWentOff(std::int32_t iedId, std::uint32_t time);

// Event 27: a soldier reached a terrain objective (its index 0 to 7 of the
// soldier's side).
inline constexpr std::int32_t kObjectiveReachedEvent = 27;
void PostObjectiveReached(std::int32_t soldierId, std::int32_t objective, std::uint32_t time);
