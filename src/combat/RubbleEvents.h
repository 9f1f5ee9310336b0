#pragma once
// The game events of the rubble piles that collapsed buildings leave: a pile
// made (71) and a pile taken away (72). A replay seeking back clears the
// piles with the other effects; the turn's start logs every pile there is,
// so playing from the start makes them again.
//
// Layouts after the type byte and the time header:
//   71: u8 settle-on-ground flag, i16 rubble id (0 for none), f32 heading,
//       f32 x, y, z of the position (19 bytes)
//   72: i16 rubble id (2 bytes)
//
// Records come from saved battles, turn files and the network peer: a pile
// is placed only at a finite point with a finite heading (others refuse the
// record and the list); a 71 whose id already names a pile makes no second
// one, and a 72 whose id names none does nothing.
#include <cstdint>

#include "platform/Vector3.h"
#include "turns/GameEvent.h"

class RubbleAddEvent final : public GameEvent {
public:
    static constexpr int kType = 71;
    RubbleAddEvent(std::uint32_t time, bool settle, std::int32_t id, float heading, const Vector3& position)
        : GameEvent(time),
          settle(settle),
          id(static_cast<std::int16_t>(id == -1 ? 0 : id)),
          heading(heading),
          position(position) {}
    explicit RubbleAddEvent(EventSource& source);
    void Write(Stream& stream) override;
    // Battle::AddRubble with the logged place, id and heading.
    void Apply() override;

    bool settle = false;
    std::int16_t id = 0;
    float heading = 0.0f;
    Vector3 position{0.0f, 0.0f, 0.0f};
};

class RubbleRemoveEvent final : public GameEvent {
public:
    static constexpr int kType = 72;
    RubbleRemoveEvent(std::uint32_t time, std::int32_t id)
        : GameEvent(time), id(static_cast<std::int16_t>(id == -1 ? 0 : id)) {}
    explicit RubbleRemoveEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The pile of the id leaves the battle.
    void Apply() override;

    std::int16_t id = 0;
};

bool RegisterRubbleEventKinds();

// What the posting functions of turns/EventPosting.h log once the kinds are
// registered: a new pile with its values (PostRubbleAdded), a pile the id
// names as it stands (PostRubbleAddEvent, the turn's start; no pile: no
// event), a removed pile (PostRubbleRemoved).
void LogRubbleAddEvent(bool settle, std::int32_t rubbleId, float heading, const Vector3& position,
                       std::uint32_t time);
void LogRubblePileEvent(std::int32_t rubbleId, std::uint32_t time);
void LogRubbleRemoveEvent(std::int32_t rubbleId, std::uint32_t time);
