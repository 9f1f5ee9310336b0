#pragma once
// The frame loop and the window procedure: each pass advances the clocks,
// lets the controller update, reads the cursor and modifier keys, takes one
// window message (or repeats a held key), lets the controller poll, ticks
// and draws the widget tree and swaps the buffers.
#include <cstdint>

#include "os/OsInput.h"

// While false the window procedure leaves every message to the default
// handling (start-up and shutdown).
extern bool gWindowProcActive;
// Set by the window procedure: take one more message in the same pass.
extern bool gTakeAnotherMessage;
// The program key code last accepted by AppController::KeyDown (0 none).
extern std::int32_t gHeldKey;
extern bool gHeldKeyNumpad;
// 0 no button, 1 left held, 2 left held after a double-click, 3 right held.
extern std::int32_t gMouseButtonState;
// Shows a drawn frame; null draws nothing to the screen (no GL context).
extern void (*gSwapFrameBuffers)();

// Runs until the Environment's running flag is cleared.
void RunMainLoop();
// Handles one message (only while gWindowProcActive).
void WindowProc(const OsMessage& message);
// Offers a key to the controller; an accepted key becomes gHeldKey.
void PressKey(std::int32_t code, bool numpad);
// One frame drawn outside the loop: cursor, modifiers, drawing, swap.
void RenderFrameWithoutInput();
// Drops up to 99 waiting messages (clicks made during a long computation).
// A close request among them still ends the program.
void DrainWindowMessages();

// The program key code of a key that types nothing (Home 1, End 4, Insert 5,
// Page Up 11, Page Down 12, arrows 28 to 31, Delete 127, F1 to F12 256 to
// 267); 0 for every other virtual-key code.
std::int32_t ProgramKeyOfVirtualKey(int vk);

// Tests: the loop state back to its load values.
void ResetMainLoopState();
