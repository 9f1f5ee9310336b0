/*
 * Keeps periods of game time as a start and a due time in milliseconds, with the period scaled by
 * the timer's rate. Start, Restart and StartRandomPhase set both times, and IsDue compares the due
 * time with the clock. Timers enter a shared list when constructed and leave it when destroyed,
 * which lets RestartAllTimers reach them. Write saves the time left rather than the due time, so
 * Read can rebuild the timer against a different clock value.
 */
#include "battle/GameTimer.h"

#include <algorithm>

#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/Stream.h"
#include "platform/TimeCompare.h"

std::vector<GameTimer*> gGameTimers;

std::uint32_t GameTimeNow() { return gEnvironment != nullptr ? gEnvironment->GameTime() : 0; }

namespace {
std::int32_t Now() { return static_cast<std::int32_t>(GameTimeNow()); }
}  // namespace

GameTimer::GameTimer() { gGameTimers.push_back(this); }

GameTimer::~GameTimer() {
    auto it = std::find(gGameTimers.begin(), gGameTimers.end(), this);
    if (it != gGameTimers.end()) gGameTimers.erase(it);
}

std::int32_t GameTimer::EffectiveLength() const {
    if (rate == 1.0f) return period;
    // The small addend keeps a quotient just under a whole number from being cut down by one: 300
    // at rate 0.1f gives about 2999.99996, which becomes 3000.
    const double length = static_cast<double>(period) / static_cast<double>(rate) + 0.0001;
    // Out-of-range quotients (a rate near 0) are held to the i32 range.
    if (!(length < 2147483647.0)) return 2147483647;
    if (!(length > -2147483648.0)) return -2147483647 - 1;
    return static_cast<std::int32_t>(length);
}

void GameTimer::Start(std::int32_t periodMs) {
    period = periodMs;
    start = Now();
    // Added as unsigned because the sum may wrap with the clock, and signed overflow is undefined.
    due = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) +
                                    static_cast<std::uint32_t>(EffectiveLength()));
}

void GameTimer::Restart(bool keepPhase) {
    if (!keepPhase) {
        Start(period);
        return;
    }
    if (period == 0) return;
    // Counting from the old due time keeps late polls from adding up: due at 1000 with length 500
    // and polled at 1030, the next due time is 1500, not 1530.
    start = due;
    due = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) +
                                    static_cast<std::uint32_t>(EffectiveLength()));
}

void GameTimer::StartRandomPhase(std::int32_t periodMs) {
    period = periodMs;
    const float u = RandomUniform();
    const auto gone = static_cast<std::int64_t>(static_cast<double>(period) * static_cast<double>(u));
    // With period 1000, u 0.25 and rate 1, start lies 250 ms back and the timer comes due in 750
    // ms.
    start = static_cast<std::int32_t>(static_cast<std::uint32_t>(Now()) - static_cast<std::uint32_t>(gone));
    due = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) +
                                    static_cast<std::uint32_t>(EffectiveLength()));
}

void GameTimer::Write(Stream& stream) const {
    const std::int32_t now = Now();
    std::int32_t remaining = 0;
    if (period != 0 && TimeIsBefore(static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(due))) {
        remaining = TimeDifference(static_cast<std::uint32_t>(due), static_cast<std::uint32_t>(now));
    }
    stream.WriteI32(remaining);
    stream.WriteI32(period);
}

bool GameTimer::Read(Stream& stream) {
    std::int32_t remaining = 0;
    std::int32_t savedPeriod = 0;
    // Two statements: the remaining time comes first in the stream.
    if (!stream.ReadI32(remaining)) return false;
    if (!stream.ReadI32(savedPeriod)) return false;
    if (savedPeriod < 0) return false;
    period = savedPeriod;
    const auto now = static_cast<std::uint32_t>(Now());
    // The saved form has no start time, so start is set one period back; due alone carries the
    // remaining time.
    start = static_cast<std::int32_t>(now - static_cast<std::uint32_t>(period));
    due = static_cast<std::int32_t>(now + static_cast<std::uint32_t>(remaining));
    return true;
}

bool GameTimer::IsDue() const { return IsDue(GameTimeNow()); }

void RestartAllTimers() {
    for (GameTimer* timer : gGameTimers) timer->StartRandomPhase(timer->period);
}
