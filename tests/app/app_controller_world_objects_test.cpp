// The controller's world-object motion services run the installed steps with
// the environment's frame step, and nothing without them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/AppController.h"
#include "model/WorldObject.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "support/FakeClock.h"

namespace {

class Thing : public WorldObject {};

class RecordingSteps final : public WorldObjectSteps {
public:
    void MoveObjects(WorldObjectList list, std::uint32_t ms) override { Note('m', list.size(), ms); }
    void UpdateObjects(WorldObjectList list, std::uint32_t ms) override { Note('u', list.size(), ms); }
    void CollideMovedObjects(WorldObjectList movers, WorldObjectList others, std::uint32_t ms) override {
        Note('c', movers.size() * 10 + others.size(), ms);
    }
    void CollideObject(WorldObject&, WorldObjectList list, bool testAll, std::uint32_t ms) override {
        Note(testAll ? 'A' : 'o', list.size(), ms);
    }

    struct Call {
        char op;
        std::size_t count;
        std::uint32_t ms;
        bool operator==(const Call& o) const { return op == o.op && count == o.count && ms == o.ms; }
    };
    std::vector<Call> calls;

private:
    void Note(char op, std::size_t count, std::uint32_t ms) { calls.push_back({op, count, ms}); }
};

}  // namespace

TEST(AppControllerWorldObjectsTest, StepsRunWithTheFrameStep) {
    OsFakeBackend fake;
    fake.desktop = {1024, 768, 32, 60};
    FakeClock clock;
    Environment* environment = new Environment(nullptr);
    environment->SetClockRunning(true);
    clock.Advance(1000);
    environment->AdvanceFrameClock();
    clock.Advance(50);
    environment->AdvanceFrameClock();
    ASSERT_EQ(environment->FrameStep(), 50u);

    AppController controller;
    Thing a, b, c;
    WorldObject* list[3] = {&a, &b, &c};
    controller.MoveObjects(list);  // nothing installed: nothing runs
    RecordingSteps steps;
    controller.SetWorldObjectSteps(&steps);
    controller.MoveObjects(list);
    controller.UpdateObjects(WorldObjectList(list, 2));
    controller.CollideMovedObjects(WorldObjectList(list, 1), list);
    controller.CollideObject(a, list, true);
    const std::vector<RecordingSteps::Call> expected = {
        {'m', 3, 50}, {'u', 2, 50}, {'c', 13, 50}, {'A', 3, 50}};
    EXPECT_EQ(steps.calls, expected);
    delete environment;
}
