#pragma once
// The debris thrown up by one explosion, kept in the battle's explosion
// effect list: advanced by each simulation step's game time until its life is
// over, then deleted with the expired effects. Its particles and their
// drawing join with the explosions' presentation.
#include <cstdint>

class DebrisBurst {
public:
    explicit DebrisBurst(std::uint32_t lifeMs) : lifeMs_(lifeMs) {}
    virtual ~DebrisBurst() = default;
    DebrisBurst(const DebrisBurst&) = delete;
    DebrisBurst& operator=(const DebrisBurst&) = delete;

    // Advances the burst by ms; once its age reaches its life it is finished.
    virtual void Update(std::uint32_t ms);

    std::uint32_t Age() const { return age_; }
    bool finished = false;

private:
    std::uint32_t lifeMs_;
    std::uint32_t age_ = 0;
};
