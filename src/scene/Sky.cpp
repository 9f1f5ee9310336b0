#include "scene/Sky.h"

bool Sky::UpdateSunlight(float /*cloudCover*/) { return false; }

void Sky::Draw(Camera& /*camera*/) {}

void Sky::DrawGroundPlane(Camera& /*camera*/) {}

void Sky::DrawHorizonDepth() {}
