#include "frontend/ContentModules.h"

const std::array<const char*, kContentModuleCount> gContentModules = {"module icon armour", "module icon infantry"};
