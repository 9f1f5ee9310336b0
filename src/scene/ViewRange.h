#pragma once
// The view range of distant drawing, a factor in metres that the scene's
// drawing reads; the battle's adaptive detail writes it every frame.
inline constexpr float kInitialViewRange = 20.0f;
extern float gViewRange;
