#pragma once
// Fixture for widget and pointer-routing tests: the fake os backend (a
// 1024 x 768 screen), a fake clock, an Environment with its root widget and
// a controller that records what reaches it. ProbeWidget records what
// reaches a widget.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/AppController.h"
#include "app/ui/Widget.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "support/FakeClock.h"

struct MouseRecord {
    int code, x, y, capture;
    bool operator==(const MouseRecord& o) const {
        return code == o.code && x == o.x && y == o.y && capture == o.capture;
    }
};

class RecordingController final : public AppController {
public:
    bool MouseEvent(std::int32_t code, std::int32_t, std::int32_t) override {
        mouseCodes.push_back(code);
        return consumeMouse;
    }
    void ScreenEdge(std::int32_t edge, std::int32_t position) override { edges.push_back({edge, position}); }
    void HandleCommand(std::int32_t command) override { commands.push_back(command); }
    bool KeyDown(std::int32_t code, bool, bool) override {
        keys.push_back(code);
        return false;
    }

    bool consumeMouse = false;
    std::vector<std::int32_t> mouseCodes;
    std::vector<std::pair<std::int32_t, std::int32_t>> edges;
    std::vector<std::int32_t> commands;
    std::vector<std::int32_t> keys;
};

// A flat widget that counts its drawings, ticks and invalidations and keeps
// every mouse event and command id it was offered.
class ProbeWidget : public Widget {
public:
    ProbeWidget(Widget* parent, int x, int y, int width, int height, bool keepInside = false,
                bool alwaysRedraw = false)
        : Widget(parent, x, y, width, height, alwaysRedraw, true, keepInside) {}
    void Draw() override { ++draws; }
    void MouseEvent(int code, int x, int y, int capture) override { events.push_back({code, x, y, capture}); }
    void Tick() override { ++ticks; }
    void OnInvalidated() override { ++invalidations; }
    bool HandleCommand(int id) override {
        offered.push_back(id);
        if (onCommand) onCommand(id);
        return handles == id;
    }

    int draws = 0;
    int ticks = 0;
    int invalidations = 0;
    int handles = -1;  // the id this widget handles
    std::vector<MouseRecord> events;
    std::vector<int> offered;
    std::function<void(int)> onCommand;
};

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Widget& Root() { return *env->Root(); }
    // Draws frames until the full redraw after start-up is over.
    void FinishStartupRedraw();
    // One pass of the frame loop's widget steps, ms after the last one:
    // clocks, ticks, deferred deletion, drawing.
    void Frame(std::uint32_t ms = 16);

    std::unique_ptr<OsFakeBackend> fake;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<Environment> env;
    std::unique_ptr<RecordingController> controller;
};
