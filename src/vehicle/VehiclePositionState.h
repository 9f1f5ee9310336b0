#pragma once
// What the signed state byte of a vehicle position says its occupant is
// doing, and back:
//   -128          seated in the position
//   -127 .. -108  outside the vehicle at hatch h (h - 127)
//   -107 .. -1    moving to the position of definition index d (~d)
//   0 .. 19       climbing from the seat out to hatch h (h)
//   20 .. 39      standing in hatch h (20 + h)
//   40 and above  climbing in from hatch h to the seat (40 + h)
#include <cstdint>

struct PositionState {
    enum class Kind : std::uint8_t { kSeated, kOutside, kMoving, kClimbingOut, kInHatch, kClimbingIn };
    static constexpr std::int32_t kSeatedByte = -128;
    static constexpr std::int32_t kFirstOutside = -127;
    static constexpr std::int32_t kLastOutside = -108;
    static constexpr std::int32_t kFirstInHatch = 20;
    static constexpr std::int32_t kFirstClimbingIn = 40;
    // The hatches a state can name while outside, climbing out or in a
    // hatch; the definitions a move can name.
    static constexpr std::int32_t kHatchSpan = 20;
    static constexpr std::int32_t kMoveTargets = 107;
    // Climbing in can name hatches up to the byte's top.
    static constexpr std::int32_t kClimbInHatches = 127 - kFirstClimbingIn + 1;

    Kind kind = Kind::kSeated;
    // The hatch, or for a move the target position's definition index (0
    // while seated).
    std::int32_t index = 0;

    static constexpr PositionState Seated() { return {Kind::kSeated, 0}; }
    static constexpr PositionState Outside(std::int32_t hatch) { return {Kind::kOutside, hatch}; }
    static constexpr PositionState MovingTo(std::int32_t definition) { return {Kind::kMoving, definition}; }
    static constexpr PositionState ClimbingOut(std::int32_t hatch) { return {Kind::kClimbingOut, hatch}; }
    static constexpr PositionState InHatch(std::int32_t hatch) { return {Kind::kInHatch, hatch}; }
    static constexpr PositionState ClimbingIn(std::int32_t hatch) { return {Kind::kClimbingIn, hatch}; }

    // The state of a byte; a value below -128 reads as seated.
    static constexpr PositionState Decode(std::int32_t state) {
        if (state <= kSeatedByte) return Seated();
        if (state <= kLastOutside) return Outside(state - kFirstOutside);
        if (state < 0) return MovingTo(~state);
        if (state < kFirstInHatch) return ClimbingOut(state);
        if (state < kFirstClimbingIn) return InHatch(state - kFirstInHatch);
        return ClimbingIn(state - kFirstClimbingIn);
    }
    // The byte of the state; an index beyond what its kind can name is held
    // to the last it can (never another kind's byte).
    constexpr std::int32_t Encode() const {
        const auto held = [this](std::int32_t span) { return index < 0 ? 0 : (index >= span ? span - 1 : index); };
        switch (kind) {
            case Kind::kSeated: return kSeatedByte;
            case Kind::kOutside: return kFirstOutside + held(kHatchSpan);
            case Kind::kMoving: return ~held(kMoveTargets);
            case Kind::kClimbingOut: return held(kHatchSpan);
            case Kind::kInHatch: return kFirstInHatch + held(kHatchSpan);
            case Kind::kClimbingIn: return kFirstClimbingIn + held(kClimbInHatches);
        }
        return kSeatedByte;
    }
    // Climbing out of the seat or into it.
    constexpr bool Climbing() const { return kind == Kind::kClimbingOut || kind == Kind::kClimbingIn; }
    constexpr bool operator==(const PositionState&) const = default;
};
