#pragma once
// Every game event kind of the program, registered with the event list
// reader, and the event pools built for the pooled ones. Each subsystem that
// brings event kinds adds its registration here.

// Registers every kind (once; later calls do nothing new) and builds the
// event pools of the pooled kinds.
void PrepareGameEvents();

// Back to no kinds and no pools: the application that prepared them is gone
// (the log is cleared first, its pooled events going back to their pools).
void ForgetGameEvents();
