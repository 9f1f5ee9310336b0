#include "platform/TimeBudget.h"

#include <cmath>
#include <cstdint>

#include "platform/PreciseClock.h"

std::int32_t TimeBudget::ScaledBudget(std::int32_t budgetMs) const {
    if (speedFactor_ == 1.0f) return budgetMs;
    const double scaled = static_cast<double>(budgetMs) / static_cast<double>(speedFactor_) + 0.0001;
    // A factor of 0 or less (or not a number) would give no usable deadline;
    // the longest deadline that still compares safely stands in for it, as it
    // does for results beyond that.
    constexpr double kLongest = 2147483647.0;
    if (!(speedFactor_ > 0.0f) || !(scaled < kLongest)) return static_cast<std::int32_t>(kLongest);
    if (scaled <= -kLongest) return -static_cast<std::int32_t>(kLongest);
    return static_cast<std::int32_t>(std::trunc(scaled));
}

void TimeBudget::Start(std::int32_t budgetMs) {
    budget_ = budgetMs;
    start_ = gPreciseClock.NowMs();
    deadline_ = start_ + static_cast<std::uint32_t>(ScaledBudget(budgetMs));
}

void TimeBudget::Restart(bool continueFromDeadline) {
    if (!continueFromDeadline || budget_ == 0) {
        Start(budget_);
        return;
    }
    start_ = deadline_;
    deadline_ = start_ + static_cast<std::uint32_t>(ScaledBudget(budget_));
}

bool TimeBudget::IsUsedUp() const {
    return limited_ && budget_ != 0 && TimeReached(gPreciseClock.NowMs(), deadline_);
}

std::int32_t TimeBudget::RemainingMs() const {
    const std::int32_t left = TimeDifference(deadline_, gPreciseClock.NowMs());
    return left > 0 ? left : 0;
}
