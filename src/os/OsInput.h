#pragma once
// Input as window messages: one queue of messages taken one at a time
// (PeekMessage and WaitMessage semantics), held-key state by virtual-key code
// (os/VirtualKeys.h), the cursor position and the system cursor.
//
// Positions in messages and from OsGetCursorPos are screen pixels with the
// origin at the bottom left, as the program counts them: y = screen height -
// window y - 1. This layer makes that flip; nothing else does.
#include <cstdint>
#include <vector>

enum class OsMessageKind {
    kKeyDown,            // key: virtual-key code (also for the host's key repeat)
    kKeyUp,              // key: virtual-key code
    kChar,               // key: typed character, Windows-1252 (8, 9, 13, 27 come from keys)
    kSysChar,            // key: character typed with Alt held (as typed, not upper-cased)
    kLeftDown,           // x, y (from the bottom left)
    kLeftUp,             // x, y
    kLeftDoubleClick,    // x, y: the second press of a double click
    kRightDown,          // x, y
    kRightUp,            // x, y
    kRightDoubleClick,   // x, y
    kMouseMove,          // x, y
    kMouseWheel,         // wheel: 120 per notch away from the user, negative towards
    kActivate,           // active: the program gained (true) or lost (false) the focus
    kClose,              // the window was closed, the session asked to quit, or SIGTERM came
};

struct OsMessage {
    OsMessageKind kind = OsMessageKind::kMouseMove;
    std::int32_t key = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t wheel = 0;
    bool active = false;
};

// Takes the oldest waiting message; false when none is waiting.
bool OsPeekMessage(OsMessage& message);
// Blocks until a message is waiting (it stays queued for OsPeekMessage).
void OsWaitMessage();
// During a long computation that takes no messages: lets the window system's
// events in so that the window is not taken for hung; every message stays
// queued.
void OsPumpWindowEvents();

// True while the key of virtual-key code vk is held (generic kShift,
// kControl and kMenu match either side).
bool OsIsKeyDown(int vk);

// Cursor position in pixels from the bottom left of the screen.
void OsGetCursorPos(std::int32_t& x, std::int32_t& y);

// The system cursor's show counter: +1 on show, -1 on hide; the cursor is
// visible while the counter is 0 or more (it starts at 0). Answers the new
// counter.
int OsShowCursor(bool show);

// A colour cursor made from an image; kept by the caller, never destroyed
// while in use.
struct OsCursor;
// pixels: width x height 32-bit values with red in the low byte and alpha in
// the high byte, rows from the bottom of the picture up; the hot spot is in
// pixels from the bottom left of the picture. Null when it cannot be made.
OsCursor* OsCreateColourCursor(const std::uint32_t* pixels, int width, int height, int hotX, int hotY);
void OsSetCursor(OsCursor* cursor);
