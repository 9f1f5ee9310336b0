#pragma once
// A period measured in game time (the Environment's game clock, which stands
// still while the battle is paused). Every live timer is on gGameTimers, in
// order of construction, so that all of them can be restarted together.
//
// Due test, written inline by the owners: IsDue() below, or
//   timer.enabled && timer.period != 0 && TimeReached(now, timer.due)
#include <cstdint>
#include <vector>

#include "platform/TimeCompare.h"

class Stream;

class GameTimer {
public:
    GameTimer();
    ~GameTimer();
    GameTimer(const GameTimer&) = delete;
    GameTimer& operator=(const GameTimer&) = delete;

    // period = ms; the period starts now.
    void Start(std::int32_t periodMs);
    // keepPhase false: Start with the current period. keepPhase true: the
    // next period begins at the previous due time (nothing for period 0).
    void Restart(bool keepPhase);
    // Starts with a random part of one period already gone (two draws).
    void StartRandomPhase(std::int32_t periodMs);
    // The 8-byte saved form: i32 remaining, i32 period.
    void Write(Stream& stream) const;
    // Reads the saved form: the timer comes due after the saved remaining time
    // from now; enabled and rate keep their values. A record cut short or with
    // a negative period (which would make the timer due at every poll) is
    // refused: false, and the timer is unchanged.
    bool Read(Stream& stream);

    // Enabled, period not 0 and the game clock at or past the due time.
    bool IsDue() const;
    // The same against a clock value the caller read once for many timers.
    bool IsDue(std::uint32_t now) const {
        return enabled && period != 0 && TimeReached(now, static_cast<std::uint32_t>(due));
    }
    // The effective length of one period: period / rate.
    std::int32_t EffectiveLength() const;

    bool enabled = true;
    std::int32_t period = 1;
    std::int32_t start = 0;
    std::int32_t due = 1;
    float rate = 1.0f;
};

// Every constructed and not yet destroyed timer, in order of construction.
extern std::vector<GameTimer*> gGameTimers;

// Every live timer starts again with a random phase over its own period, in
// the list's order (the battle's start).
void RestartAllTimers();

// The Environment's game time (0 when there is no Environment).
std::uint32_t GameTimeNow();
