#pragma once
// The program's process-wide state: screen, clocks, input state, the widget
// tree's root, the base folder, and the services it owns. Reached through
// gEnvironment, which the constructor sets.
//
// Several files define its members: Environment.cpp (life cycle, clocks,
// input, widget tree), EnvironmentFiles.cpp (file services). Each group of
// declarations below is kept together.
#include <cstdint>

class Environment {
public:
    // ---- life cycle, clocks, input, widget tree (Environment.cpp) ----

    // ---- file services (EnvironmentFiles.cpp) ----

    // ---- owned services (added by the code that builds each one) ----
};

extern Environment* gEnvironment;
