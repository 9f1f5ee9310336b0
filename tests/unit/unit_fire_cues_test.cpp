// The acknowledgement of a target order: the cue by the class of the unit's
// own symbol and of the target's, said by the senior soldier at an even
// chance, never by one in a vehicle position, never for an order that
// changed nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/FireOrder.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleSoundRig.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// A cue row comes in five voice variants.
constexpr std::int32_t kVariants = 5;
// Orders given until one is acknowledged (each at an even chance).
constexpr int kTries = 40;

struct PostedCues final : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t) override {
        if (type == kSoundCueEvent) cues.push_back(objectId);
    }
    std::vector<std::int32_t> cues;
};

// The cue row of a posted cue (its variant taken off).
std::int32_t RowOf(std::int32_t posted, std::int32_t expected) {
    return posted >= expected && posted < expected + kVariants ? expected : posted;
}

class UnitFireCuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEventPostingProbe(&posted);
        team = AddActiveTeam(0);
        senior = AddActiveSoldier(0, {20.0f, 20.0f, 0.0f}, team);
        AddActiveSoldier(0, {22.0f, 20.0f, 0.0f}, team);
        enemy = AddActiveTeam(1);
        AddActiveSoldier(1, {200.0f, 20.0f, 0.0f}, enemy);
        tank = AddBattleVehicle(*rig.battle, 1, Vector3{180.0f, 40.0f, 0.0f});
    }
    void TearDown() override { SetEventPostingProbe(nullptr); }
    // Gives the order until a cue is heard; the cues heard.
    template <class Order>
    std::vector<std::int32_t> Acknowledged(Order order) {
        posted.cues.clear();
        for (int i = 0; i < kTries && posted.cues.empty(); ++i) order();
        return posted.cues;
    }

    PostedCues posted;
    BattleSoundRig rig{12};  // turn computation: every cue is recorded
    Team* team = nullptr;
    Soldier* senior = nullptr;
    Team* enemy = nullptr;
    Vehicle* tank = nullptr;
};

TEST_F(UnitFireCuesTest, ATargetOrderIsAcknowledgedByTheClassesOfBothSymbols) {
    // Symbols: 0 infantry, 1 machine gun (class 1), 5 tank (class 2), 6
    // carrier (class 3), 10 headquarters (class 0), 15 mine (class 5).
    const struct {
        const char* what;
        std::int32_t ownSymbol;
        bool atVehicle;
        std::int32_t targetSymbolOrClass;
        std::int32_t cue;
    } cases[] = {
        {"infantry at infantry: light target infantry", 0, false, 0, 231},
        {"infantry at a headquarters (class 0)", 0, false, 10, 231},
        {"infantry at a machine gun: light target general", 0, false, 1, 226},
        {"a headquarters (class 0) at a mine: light target general", 10, false, 15, 226},
        {"a machine gun at infantry: heavy target infantry", 1, false, 0, 251},
        {"a tank at a carrier: heavy target general", 5, false, 6, 246},
        {"infantry at a tank: light target tank", 0, true, 2, 236},
        {"infantry at a carrier: light target vehicle", 0, true, 3, 241},
        {"a mortar at a tank: heavy target tank", 3, true, 2, 256},
        {"a carrier at a truck: heavy target vehicle", 6, true, 4, 261},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        team->iconSymbol = c.ownSymbol;
        std::vector<std::int32_t> heard;
        if (c.atVehicle) {
            tank->unitSymbolClass = c.targetSymbolOrClass;
            heard = Acknowledged([&] { team->OrderTargetVehicle(tank, tank->Id(), false); });
            EXPECT_EQ(team->fireOrder.type, FireOrder::kTargetVehicle);
        } else {
            enemy->iconSymbol = c.targetSymbolOrClass;
            heard = Acknowledged([&] { team->OrderTargetUnit(enemy, false); });
            EXPECT_EQ(team->fireOrder.type, FireOrder::kTargetUnit);
        }
        ASSERT_EQ(heard.size(), 1u) << "acknowledged once, within " << kTries << " orders";
        EXPECT_EQ(RowOf(heard[0], c.cue), c.cue);
    }
}

TEST_F(UnitFireCuesTest, TheChanceIsEven) {
    int acknowledged = 0;
    constexpr int kOrders = 400;
    for (int i = 0; i < kOrders; ++i) {
        posted.cues.clear();
        team->OrderTargetUnit(enemy, false);
        acknowledged += posted.cues.empty() ? 0 : 1;
    }
    EXPECT_GT(acknowledged, kOrders * 4 / 10);
    EXPECT_LT(acknowledged, kOrders * 6 / 10);
}

TEST_F(UnitFireCuesTest, NoAcknowledgementFromAVehiclePositionOrForAnOrderThatChangedNothing) {
    senior->seatIndex = 0;
    EXPECT_TRUE(Acknowledged([&] { team->OrderTargetUnit(enemy, false); }).empty());
    senior->seatIndex = -1;
    team->fireOrder = FireOrder{};
    rig.host.selectedWaypoint = 3;  // beyond the (empty) route
    EXPECT_TRUE(Acknowledged([&] { team->OrderTargetUnit(enemy, false); }).empty());
    EXPECT_EQ(team->fireOrder.type, FireOrder::kNone);
    rig.host.selectedWaypoint = -1;
    const auto last = Acknowledged([&] { team->OrderTargetUnit(enemy, false); });
    EXPECT_EQ(last.size(), 1u);
}

}  // namespace
