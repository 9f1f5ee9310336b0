#include "frontend/FrontEndHost.h"

namespace {
FrontEndHost* gHost = nullptr;
}

FrontEndHost* GetFrontEndHost() { return gHost; }
void SetFrontEndHost(FrontEndHost* host) { gHost = host; }
