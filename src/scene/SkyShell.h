#pragma once
// The sky's spherical caps ("shells"): the sky dome with the horizon band in
// its lowest ring, and the high and low cloud layers, which curve with the
// earth so that their far edges sink towards the horizon. A shell is a
// sphere (radius, centre height on the vertical through the map centre) cut
// into rings of equal polar angle from its top; its vertices and texture
// coordinates are generated once, in 32-bit floats, into a sink: immediate
// mode inside a display list when the sky compiles it, a vector in tests.
//
// Azimuth index i stands for i x 22.5 degrees counter-clockwise from east;
// index 16 closes the circle and the east panel runs on past it to 18.
#include <cstdint>

// What a shell is drawn for; the kind chooses the azimuth indices and the
// texture coordinates.
enum ShellKind : std::int32_t {
    kShellDome = 0,          // s = azimuth / 2 pi, t = 1 - k / n
    kShellHighLayer = 1,     // polar: the cap onto the disc of radius 0.5
    kShellHorizonEast = 2,   // the horizon panels: the lowest band only,
    kShellHorizonNorth = 3,  // s falls by 1 across their 90 degrees, t is p
    kShellHorizonWest = 4,   // at the upper ring and 0 at the horizon
    kShellHorizonSouth = 5,
    kShellLowLayer = 6,      // planar: s = x p, t = y p
};

struct SkyShell {
    float radius = 0.0f;
    // The sphere centre's height relative to the ground plane z = 0.
    float centreZ = 0.0f;
    std::int32_t ringCount = 0;
    // Ring k lies at polar angle k x ringStep from the sphere's top.
    float ringStep = 0.0f;
    // The polar angle of the layer's rim (cloud layers only).
    float capAngle = 0.0f;

    // A cloud layer at the altitude over the earth's sphere, wide enough
    // that its rim is where an eye at eyeHeight over the map's edge (half
    // extent e from the centre) sees the ground a further reach metres out;
    // rings of at most 0.1 degree, at least 5.
    void InitLayer(float halfExtent, float reach, float baseLevel, float eyeHeight, float altitude,
                   float earthRadius);
    // The dome from the high layer: six rings down to the polar angle at
    // which the layer's rim is seen from the ground at the map centre (0.05 %
    // further, so that no gap shows), 0.45 of the layer's radius, centred on
    // the ground.
    void InitDome(const SkyShell& layer);
};

// In a vertical plane with the sphere's centre at the origin: the polar
// angle at which the line from an eye a metres above the ground at
// horizontal distance e from the map centre, descending to the ground over a
// further horizontal distance reach, meets the layer sphere of radius R whose
// top is c metres above the ground. pi when the line is degenerate.
float ShellCapAngle(float e, float reach, float a, float c, float R);

// Where a shell's vertices go.
class ShellVertexSink {
public:
    virtual void BeginFan() = 0;
    virtual void BeginStrip() = 0;
    virtual void TexCoord(float s, float t) = 0;
    virtual void Vertex(float x, float y, float z) = 0;
    virtual void End() = 0;

protected:
    ~ShellVertexSink() = default;
};

// The texture coordinate of one vertex of a shell of the kind: (x, y) its
// position, ring k of n, p the kind's parameter.
void ShellTexCoord(ShellVertexSink& sink, float x, float y, float azimuth, std::int32_t ring, std::int32_t ringCount,
                   float p, std::int32_t kind);
// The shell's vertices for the kind: a horizon kind the band between its
// last two rings as one quad strip; the others a fan round the top, then a
// quad strip for every further ring. Each vertex follows its coordinate.
void BuildShellGeometry(ShellVertexSink& sink, const SkyShell& shell, std::int32_t kind, float p);

// The shell geometry's frame: the modelview pushed and moved to the map
// centre (z 0), and popped again.
void PushShellTransform(float centreX, float centreY);
void PopShellTransform();
