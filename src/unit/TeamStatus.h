#pragma once
// The team's statuses (kTeamStatus, 17 rows, indexed by the status): what
// entering a status does, which step handler runs in it and the yes/no
// questions a team answers from its status.
#include <cstdint>

struct TeamStatusRow {
    std::int32_t id;
    // On entering: 0 nothing, 1 reset the route and queue its search, 2
    // queue the search, 3 begin setting up the heavy weapon, 4 begin
    // packing it.
    std::int32_t entryClass;
    // The step handler (0 to 14).
    std::int32_t handler;
    bool moving;
    // The members' spots count as taken when other teams choose theirs.
    bool spotsTaken;
    bool canMove;
    bool haltStatus;
    bool vehicleAssigned;
    bool routeOnHold;
    // Answers the team's hiding when neither its squad nor the toggle does.
    bool hiding;
    // Entering the status ends hiding.
    bool clearsHide;
    // What the route job searches: 0 nothing, 1 to the first waypoint, 2
    // toward the overwatching team, 3 from the route's end on to the first
    // waypoint.
    std::int32_t routeKind;
};

inline constexpr std::int32_t kTeamStatusCount = 17;
extern const TeamStatusRow kTeamStatus[kTeamStatusCount];

inline bool IsTeamStatus(std::int32_t status) { return status >= 0 && status < kTeamStatusCount; }
// The row of the status; row 0 for a value outside the table.
const TeamStatusRow& TeamStatusRowOf(std::int32_t status);
