#pragma once
// What widgets do to the subsystems above the toolkit, through hooks that
// those subsystems set; while a hook is null nothing happens.

// A press (left, double or right) on a button: the battle camera's pointer
// control ends its drags (set when that control is made).
extern void (*gButtonPressHook)();

// A popup menu closed: the application ends the command mode of a battle in
// progress (set while the application exists).
extern void (*gPopupMenuClosedHook)();
