#pragma once
// The load progress view as the loaders see it: a loading category begun
// with its number of steps, then a step at fixed points of each loader (the
// map build, the battle section). The front end's progress screen installs
// itself while a game loads; without one the calls do nothing.
class LoadProgressSink {
public:
    virtual ~LoadProgressSink() = default;
    // Category 3 is a battle in progress read from a game file (22 steps).
    virtual void BeginCategory(int /*category*/, int /*steps*/) {}
    virtual void Step() = 0;
};

// The sink of the steps (null for none); answers the one it replaces.
LoadProgressSink* SetLoadProgressSink(LoadProgressSink* sink);
// The installed view's category and step count.
void LoadProgressBeginCategory(int category, int steps);
// One step of the installed view.
void LoadProgressStep();
