#pragma once
// The load progress view as the map build sees it: a step at fixed points of
// the build. The front end's progress screen installs itself while a map
// loads; without one the steps do nothing.
class LoadProgressSink {
public:
    virtual ~LoadProgressSink() = default;
    virtual void Step() = 0;
};

// The sink of the steps (null for none); answers the one it replaces.
LoadProgressSink* SetLoadProgressSink(LoadProgressSink* sink);
// One step of the installed view.
void LoadProgressStep();
