#pragma once
// Test and benchmark helper: the first ammunition row whose round has a
// mass and a known warhead and passes the test (given the row, its warhead
// and its penetrator's size class); -1 when none does.
#include <cstdint>
#include <functional>

#include "combat/PenetrationModel.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/WarheadTypes.h"

inline std::int32_t RowWhere(const std::function<bool(const AmmoType&, const WarheadType&, std::int32_t)>& test) {
    for (std::int32_t row = 1; row < kAmmoTypeCount; ++row) {
        const AmmoType& a = AmmoTypeAt(row);
        if (!(a.projectileMass > 0.0f) || !IsKnownWarhead(a.warhead)) continue;
        const WarheadType& w = WarheadTypeAt(a.warhead);
        if (test(a, w, PenetratorKindOf(w).sizeClass)) return row;
    }
    return -1;
}
