#pragma once
// The plain 2D primitives of the interface, drawn in the current 2D set-up
// (a widget's viewport with a pixel projection offset by 0.375): filled and
// outlined rectangles, quads, lines and points. The filled forms fade with
// constant-alpha blending when the GL has glBlendColor and alpha is below 1.
//
// Colours are red, green, blue; a null colour keeps the current GL colour.
#include <cstdint>

// glRecti(x, y, x + width, y + height) in colour, faded by alpha; the colour
// goes back to white afterwards.
void FillRect2D(int x, int y, int width, int height, const float* colour, float alpha);
// One quad through the four integer corners in the given order, as FillRect2D.
void DrawQuad2D(const int xs[4], const int ys[4], const float* colour, float alpha);
// An outline on the rectangle's outermost pixels: x to x + width - 1 across,
// y to y + height - 1 up, in the current colour.
void FrameRect2D(int x, int y, int width, int height);
// One line segment in the current colour.
void DrawLine2D(float x0, float y0, float x1, float y1);
// One point of the given size; smooth points are drawn antialiased and
// blended (both switched off again afterwards).
void DrawPoint3D(float x, float y, float z, float size, bool smooth);
// The viewport's width / height (0 for a viewport without height); the
// viewport x, y, width and height go into viewport when it is given.
float ViewportAspect(std::int32_t* viewport = nullptr);
