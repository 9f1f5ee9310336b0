#pragma once
// A battle as map drawing sees it: a zoom, a phase stage, whether shadows are
// drawn, the camera to measure from, the view-distance factor and the wind;
// it keeps no buildings. A test makes
// one and installs it as gBattleQueries for its own lifetime.
#include <cstdint>

#include "map/BattleQueries.h"

class ViewBattle final : public BattleQueries {
public:
    ViewBattle() { gBattleQueries = this; }
    ~ViewBattle() {
        if (gBattleQueries == this) gBattleQueries = nullptr;
    }
    ViewBattle(const ViewBattle&) = delete;
    ViewBattle& operator=(const ViewBattle&) = delete;

    Building* BuildingAtGroundPoint(float, float, bool) override { return nullptr; }
    Building* BuildingByIndex(std::int32_t) override { return nullptr; }
    Building* BuildingAt(const Vector3&, bool) override { return nullptr; }
    bool SetBuildingCollapsed(Building*, bool) override { return false; }
    int PhaseStage() const override { return stage; }
    float ZoomFactor() const override { return zoom; }
    const Camera* ViewCamera() const override { return camera; }
    bool DrawsShadows() const override { return shadows; }
    float ViewDistanceFactor() const override { return viewDistance; }
    WindSampler* Wind() override { return wind; }

    int stage = 0;
    float zoom = 1.0f;
    bool shadows = true;
    const Camera* camera = nullptr;
    float viewDistance = 1.0f;
    WindSampler* wind = nullptr;
};
