#include "map/BuildingRouteState.h"

RouteResult BuildingRouteState::Start(const BuildingCellGrid& storey, std::int32_t start, std::int32_t goal,
                                      std::optional<std::int32_t> finalKey, bool replaceLast,
                                      const CellKeySet* avoid, const RouteOutputs& out) {
    // A pending search keeps reading its own copy of the cells until this
    // start replaces it.
    AbandonSearch();
    steps_.Set(storey, avoid);
    RouteWaypointForm form;
    form.includeStart = false;
    form.straightRunFilter = true;
    form.dropFraction = 0.0f;
    form.finalKey = finalKey;
    form.replaceLast = replaceLast;
    return StartSearch(steps_, start, goal, form, out, std::nullopt);
}
