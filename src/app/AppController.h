#pragma once
// The object that the frame loop and the window procedure drive: they hand
// it time, input and drawing through its eighteen virtual operations (the
// deleting destructor last). One controller is current at a time
// (gAppController); constructing one makes it current, destroying it clears
// gAppController.
#include <cstdint>

#include "app/WorldObjectSteps.h"

class Image;

class AppController {
public:
    AppController();

    // First thing in a drawn frame.
    virtual void PrepareDraw();
    // The cursor image and its hot spot (pixels from the bottom left of the
    // image); null hides the system cursor.
    virtual Image* CursorImage(std::int32_t& hotX, std::int32_t& hotY);
    // A pointer event before the widgets (only while no window is open over
    // the screen); true when consumed.
    virtual bool MouseEvent(std::int32_t code, std::int32_t x, std::int32_t y);
    // The cursor touches an edge: 0 left, 1 top, 2 right, 3 bottom.
    virtual void ScreenEdge(std::int32_t edge, std::int32_t position);
    // A command id that no widget handled.
    virtual void HandleCommand(std::int32_t command);
    // First thing in every pass, with the frame step in ms.
    virtual void Update(std::uint32_t frameStep);
    // After the message step.
    virtual void Poll(bool inactive, std::int32_t x, std::int32_t y);
    // After drawing.
    virtual void EndFrame(bool inactive, std::int32_t x, std::int32_t y);
    // Nothing calls it.
    virtual bool Reserved();
    // Whether the loop may block while the program is inactive and idle.
    virtual bool CanSleepWhenMinimised();
    // Levels to drop from textures that allow it.
    virtual std::int32_t TextureReduction();
    virtual float QualityFactor();
    virtual bool MultisampleEnabled();
    // The program became active (true) or inactive.
    virtual void Activate(bool active);
    // A program key code; true when used (it then repeats while held).
    virtual bool KeyDown(std::int32_t code, bool numpad, bool repeat);
    // A letter typed with Alt, upper-cased.
    virtual void SystemKey(std::int32_t letter);
    // Wheel delta, 120 a notch.
    virtual void MouseWheel(std::int32_t delta);
    virtual ~AppController();

    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // ---- world-object motion (model/WorldObjectMotion.h) ----

    // Each runs with the environment's frame step; nothing happens while no
    // motion services are installed. The battle's world step calls, per
    // frame, MoveObjects on each moving list, then UpdateObjects and
    // CollideMovedObjects on its lists.
    void SetWorldObjectSteps(WorldObjectSteps* steps) { worldObjectSteps_ = steps; }
    void MoveObjects(WorldObjectList list);
    void UpdateObjects(WorldObjectList list);
    void CollideMovedObjects(WorldObjectList movers, WorldObjectList others);
    void CollideObject(WorldObject& object, WorldObjectList list, bool testAll);

    // Which texture-reduction column TextureReduction applies: 0 none, 1 the
    // first, 2 the second (set while a map's building pieces load).
    std::int32_t textureReductionMode = 1;

private:
    WorldObjectSteps* worldObjectSteps_ = nullptr;
};

extern AppController* gAppController;
