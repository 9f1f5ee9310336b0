#pragma once
// A millisecond budget that long computations (route searches, the job
// scheduler, loading steps) test between slices of work, so that the frame
// loop keeps running. A plain value embedded in its user; it owns nothing.
//
//   TimeBudget budget;
//   budget.Start(20);
//   while (work remains && !budget.IsUsedUp()) { one slice }
#include <cstdint>

class TimeBudget {
public:
    // Limited, a budget of 1 ms, start 0, deadline 1, speed factor 1.0.
    TimeBudget() = default;

    // Starts the budget now: the deadline lies budgetMs / speed factor later
    // (exactly budgetMs when the factor is 1.0). A budget of 0 never runs out.
    void Start(std::int32_t budgetMs);
    // Without continueFromDeadline: Start(Budget()). With it (and a budget
    // other than 0) the next slice begins at the old deadline, so that slices
    // keep their rhythm when a test came late.
    void Restart(bool continueFromDeadline);
    // Ends the budget at once: the deadline becomes the start time.
    void EndNow() { deadline_ = start_; }

    // The out-of-time test: limited, a budget other than 0, and the clock at
    // or after the deadline.
    bool IsUsedUp() const;
    // Milliseconds until the deadline, 0 once it has passed.
    std::int32_t RemainingMs() const;

    bool IsLimited() const { return limited_; }
    // An unlimited budget never runs out.
    void SetLimited(bool limited) { limited_ = limited; }
    std::int32_t Budget() const { return budget_; }
    std::uint32_t StartTime() const { return start_; }
    std::uint32_t Deadline() const { return deadline_; }
    float SpeedFactor() const { return speedFactor_; }
    // Divides the milliseconds granted by the following starts.
    void SetSpeedFactor(float factor) { speedFactor_ = factor; }

private:
    // budgetMs scaled by the speed factor, in whole milliseconds.
    std::int32_t ScaledBudget(std::int32_t budgetMs) const;

    bool limited_ = true;
    std::int32_t budget_ = 1;
    std::uint32_t start_ = 0;
    std::uint32_t deadline_ = 1;
    float speedFactor_ = 1.0f;
};
