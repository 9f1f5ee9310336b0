#pragma once
// The GL state that drawing code takes for granted in every context: vertex
// and texture-coordinate arrays on, dithering, blending, alpha test and
// culling off, the blend and depth functions, separate specular colour and a
// local viewer. Set on each new context (and after a further context is made
// for offscreen drawing).
void SetDefaultGlState();
