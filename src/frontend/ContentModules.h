#pragma once
// The content modules the front end shows beside the game's own icon: the
// icon image name of each, in order.
#include <array>

inline constexpr int kContentModuleCount = 2;
extern const std::array<const char*, kContentModuleCount> gContentModules;
