#pragma once
// What widgets do to the subsystems above the toolkit, through hooks that
// those subsystems set; while a hook is null nothing happens.

// A press (left, double or right) on a button: the battle camera's pointer
// control ends its drags (set when that control is made).
extern void (*gButtonPressHook)();

// A popup menu closed, with the flag of its close (set for a press outside
// it): the application ends the command mode of a battle in progress when
// the flag is set or the command popup's mode is pending (set while the
// application exists).
extern void (*gPopupMenuClosedHook)(bool flag);
