#pragma once
// The arithmetic of the terrain's texture layers on its blend planes, apart
// from the terrain so that it can be followed sample by sample.
//
// A terrain of L layers holds L - 1 planes of one byte per height sample,
// plane k - 1 the weight of layer k at the sample; the base layer 0 weighs
// 255 minus the others. A new map's build paints weights into the planes,
// seams and smoothing tidy them, and each patch then turns its own 16 x 16
// samples into the per-pass blend factors its draw passes need (that form is
// what game files store). See Terrain::PrepareLayers for the order.
#include <cstdint>
#include <vector>

// A view of planeCount planes of samplesX x samplesY bytes, plane after plane,
// each row-major.
struct BlendPlanes {
    std::uint8_t* bytes = nullptr;
    std::int32_t planeCount = 0;
    std::int32_t samplesX = 0;
    std::int32_t samplesY = 0;

    std::uint8_t& At(std::int32_t plane, std::int32_t x, std::int32_t y) const {
        const std::int64_t index = (static_cast<std::int64_t>(plane) * samplesY + y) * samplesX + x;
        return bytes[index];
    }
};

// Every row whose index is a positive multiple of 16 takes the values of the
// row below it, then every such column those of the column to its left, in
// every plane: neighbouring blocks then agree along their shared edge.
void EqualiseBlockSeams(const BlendPlanes& planes);

// Passes of a five-sample mean (the sample and its four neighbours, integer
// division) over the interior samples; the outer rows and columns keep their
// values. Where the smoothed planes add up to 244..254 the lowest layer with
// weight takes the rest up to 255, so that the base layer does not show
// through as a faint speckle. Each pass's rows may be worked on up to
// `threads` threads (map/MapBuildWorkers.h): the bytes are those of one.
void SmoothBlendPlanes(const BlendPlanes& planes, int passes, std::int32_t threads = 1);

// The layers with weight anywhere on the 17 x 17 samples from (x0, y0),
// ascending; 0 first when the base shows anywhere. [0] without planes.
std::vector<std::uint32_t> ListBlockLayers(const BlendPlanes& planes, std::int32_t x0, std::int32_t y0);

// Turns the weights of the layer list over the 16 x 16 samples from (x0, y0)
// into per-pass factors, in place. Entry 1 becomes the mix of layer L1 into
// L0. With fewer than four units each further entry is the alpha with which
// its layer is drawn over the ones before it; with four, entries go in pairs:
// an even entry the mix of the next layer into its own, the odd one the pair's
// alpha over the layers before (a last single layer's entry an alpha).
// Lists of fewer than two entries, and entries that name no plane, change
// nothing.
void ConvertBlockWeights(const BlendPlanes& planes, const std::vector<std::uint32_t>& layers, std::int32_t x0,
                         std::int32_t y0, std::int32_t textureUnits);

// The other way, as near as the rounding of the factors allows: the factors
// of the 16 x 16 samples from (x0, y0) become the layers' weights again, in
// place (the first entry's own plane, which holds no factor, is left as it
// is). Refuses what ConvertBlockWeights refuses. A ground change repaints a
// block of an already prepared map through this.
void RestoreBlockWeights(const BlendPlanes& planes, const std::vector<std::uint32_t>& layers, std::int32_t x0,
                         std::int32_t y0, std::int32_t textureUnits);

// Whether list entry q (1 .. n - 1) of a list of n is uploaded as an 8-bit
// alpha texture (the alpha of a pass), else as 8-bit luminance (a mix that a
// texture unit's interpolation reads).
bool BlendEntryIsAlpha(std::int32_t q, std::int32_t n, std::int32_t textureUnits);

// ---- painting a new map's weights ----

// Layer `layer` gets the full weight 255 at (x, y); the base (0) or a layer
// without a plane changes nothing.
void PaintFullWeight(const BlendPlanes& planes, std::int32_t layer, std::int32_t x, std::int32_t y);

// Blends layer m in at (x, y) by weight o (0 to 1), with t = 1 - o: for the
// base (m = 0) every plane is scaled by t; for a layer m that does not
// already weigh 255 the other planes are scaled to share trunc(t x 255) of
// what m leaves and m takes 255 - max(their sum, that share). A weight of 0,
// or m below 0 (the feature has no ground layer), changes nothing.
void BlendLayerIn(const BlendPlanes& planes, std::int32_t m, float o, std::int32_t x, std::int32_t y);
