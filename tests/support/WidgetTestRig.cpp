#include "support/WidgetTestRig.h"

void WidgetTest::SetUp() {
    fake = std::make_unique<OsFakeBackend>();
    fake->desktop = {1024, 768, 32, 60};
    clock = std::make_unique<FakeClock>();
    env = std::make_unique<Environment>(nullptr);
    controller = std::make_unique<RecordingController>();
}

void WidgetTest::TearDown() {
    controller.reset();
    env.reset();
    clock.reset();
    fake.reset();
}

void WidgetTest::FinishStartupRedraw() {
    while (env->RedrawCountdown() > 0) env->DrawFrame(0, 0);
}

void WidgetTest::Frame(std::uint32_t ms) {
    clock->Advance(ms);
    env->PumpFrame();
    env->TickWidgets();
    env->DeleteClosedWidgets();
    env->DrawFrame(0, 0);
}
