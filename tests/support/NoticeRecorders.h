#pragma once
// Order-takers and support assets that write down the battle's notices about
// map locations that stopped existing, so tests can see who heard what.
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/OrderTaker.h"
#include "platform/Vector3.h"
#include "support/PlainSupportAsset.h"

struct LocationNotice {
    const void* receiver;
    std::int32_t first;
    std::int32_t last;
    bool single;
    bool flag;
    bool operator==(const LocationNotice&) const = default;
};

// Listed as active in gBattle; with leaves it steps out of play on its first
// notice, as a unit whose every order pointed into the lost locations may.
class NoticeRecorder final : public OrderTaker {
public:
    NoticeRecorder(std::vector<LocationNotice>& log, bool leaves) : log_(log), leaves_(leaves) {
        active = true;
        gBattle->lists.activeOrderTakers.Append(this, &DestroyListed<OrderTaker>);
    }
    void OnLocationsRemoved(const Vector3& p, std::int32_t first, std::int32_t last, bool single,
                            bool flag) override {
        log_.push_back({this, first, last, single, flag});
        point = p;
        if (leaves_) SetActive(false);
    }
    Vector3 point{};

private:
    std::vector<LocationNotice>& log_;
    bool leaves_;
};

class CollapseRecorder final : public PlainSupportAsset {
public:
    void OnBuildingCollapsed(Building* building) override { heard.push_back(building); }
    std::vector<Building*> heard;
};
