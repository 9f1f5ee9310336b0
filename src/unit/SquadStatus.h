#pragma once
// The squad's statuses (kSquadStatus, 12 rows, indexed by the status): which
// step handler runs in each, what a pause order does in it and the yes/no
// questions a squad answers from its status. A squad does nothing on
// entering a status.
#include <cstdint>

struct SquadStatusRow {
    std::int32_t id;
    // The step handler (0 to 10).
    std::int32_t handler;
    // What a pause order does (Squad::SetRestTime): 0 nothing more, 1 the
    // squad is ready, 2 ready and its teams stop too.
    std::int32_t pauseClass;
    bool canMove;
    bool haltStatus;
    bool vehicleAssigned;
    bool routeOnHold;
    // Answers the squad's hiding when its hide toggle does not.
    bool hiding;
};

inline constexpr std::int32_t kSquadStatusCount = 12;
extern const SquadStatusRow kSquadStatus[kSquadStatusCount];

inline bool IsSquadStatus(std::int32_t status) { return status >= 0 && status < kSquadStatusCount; }
// The row of the status; row 0 for a value outside the table.
const SquadStatusRow& SquadStatusRowOf(std::int32_t status);
