// The search for a vehicle's first usable component of a class: the order
// of its components, the empty code that ends them, damage, and a vehicle
// out of action.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr std::int32_t kGunCode = 1;
// The test first asserts that this code belongs to the jammer class, since its cases rest on that.
constexpr std::int32_t kJammerCode = 58;

// The fixture owns the type and the vehicle only points to it, so a test may rewrite the row
// between cases without attaching it again.
struct VehicleComponentLookupTest : BattleTest {
    std::unique_ptr<VehicleType> vehicleType = std::make_unique<VehicleType>();
    Vehicle* vehicle = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        vehicle = AddBattleVehicle(*battle, 0, Vector3(50.0f, 50.0f, 0.0f));
        vehicle->type = vehicleType.get();
    }
    // Writes the codes into the type's row and gives the vehicle one fresh component for each, at
    // the same index. Damage from an earlier case is dropped, but row entries beyond the new codes
    // are left alone, so the caller resets the row first.
    void Components(const std::vector<std::int32_t>& codes) {
        for (std::size_t i = 0; i < codes.size(); ++i) {
            vehicleType->components[i].ref = {codes[i], static_cast<std::int32_t>(i)};
        }
        vehicle->components.assign(codes.size(), VehicleComponent{});
    }
};

TEST_F(VehicleComponentLookupTest, TheFirstWorkingComponentOfTheClassIsFoundWhileTheVehicleIsInAction) {
    ASSERT_EQ(ComponentKindRow(kJammerCode).componentClass, VehicleComponentClass::kIedJammer);
    struct Case {
        std::string what;
        std::vector<std::int32_t> codes;
        std::int32_t damaged;  // -1 none
        std::int32_t status;
        std::int32_t found;    // -1 none
    };
    // In the second case component 1 is destroyed and the search goes on to 2. With codes 1, 0, 58
    // it ends at the 0 and never reaches the jammer at 2. Statuses 0 and 1 count as in action, 2
    // and 3 do not.
    const std::vector<Case> cases = {
        {"behind a gun", {kGunCode, kJammerCode}, -1, 0, 1},
        {"the first one destroyed: the second", {kGunCode, kJammerCode, kJammerCode}, 1, 0, 2},
        {"the only one destroyed", {kGunCode, kJammerCode}, 1, 0, -1},
        {"none of the class", {kGunCode, kGunCode}, -1, 0, -1},
        {"past an empty code", {kGunCode, 0, kJammerCode}, -1, 0, -1},
        {"damaged but in action", {kJammerCode}, -1, 1, 0},
        {"out of action", {kJammerCode}, -1, 2, -1},
        {"burnt out", {kJammerCode}, -1, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *vehicleType = VehicleType{};
        // The row has just been reset in place; otherwise the third code of one case would linger
        // behind the two of the next.
        Components(c.codes);
        if (c.damaged >= 0) vehicle->components[static_cast<std::size_t>(c.damaged)].damage = 1.0f;
        vehicle->status = c.status;
        // Set anew for each case, so a failed search must leave -1 here and cannot pass on an
        // earlier index.
        std::int32_t index = -1;
        EXPECT_EQ(vehicle->FindComponentOfClass(VehicleComponentClass::kIedJammer, &index), c.found >= 0);
        EXPECT_EQ(index, c.found);
        // The index pointer may be left out; the answer must be the same.
        EXPECT_EQ(vehicle->FindComponentOfClass(VehicleComponentClass::kIedJammer), c.found >= 0) << "no index asked";
    }
    vehicle->type = nullptr;
    EXPECT_FALSE(vehicle->FindComponentOfClass(VehicleComponentClass::kIedJammer)) << "a vehicle without a type";
}

}  // namespace
