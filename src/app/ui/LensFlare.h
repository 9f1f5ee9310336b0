#pragma once
// The sun's lens flare over a 3D view: the view darkens a little and a row
// of tinted discs and rings runs along the line from the sun through the
// view's centre, followed by the glare rays (GlareRays.h). How much shows
// depends on how many of the sun's sample points nothing was drawn over
// (their depth is still the cleared 1.0): nine samples make a full flare.
//
// The sky adds the sample points and the sun's position each frame, the
// battle view names itself the flare's host (Environment::SetLensFlareView),
// and the loop draws the flare after the frame, before the swap, through
// the drawer InstallLensFlareDrawer gives the Environment.
#include <cstdint>
#include <vector>

class Widget;

// One element of the flare: its place along the flare line (284 on the sun,
// 450 on the view's centre, beyond that the far side), its size in pixels
// in a view 1100 pixels across, the Environment's lens-flare texture (0
// ring, 1 pinpoint, 2 medium, 3 even) and its entry in kLensFlareColours.
struct LensFlareElement {
    std::int16_t position;
    std::int16_t size;
    std::uint8_t texture;
    std::uint8_t colour;
};

constexpr int kLensFlareElementCount = 27;
constexpr int kLensFlareColourCount = 18;
extern const LensFlareElement kLensFlareElements[kLensFlareElementCount];
extern const float kLensFlareColours[kLensFlareColourCount][3];

// The largest block of depth values read for the samples, per side.
constexpr std::int32_t kLensFlareDepthBlock = 240;
// Samples that make a full flare.
constexpr std::int32_t kLensFlareFullSamples = 9;

// Draws the flare over the view for the sun at (sunX, sunY) and the sample
// points (x, y pairs), all in pixels from the view's bottom-left corner.
// Samples outside the view, or beyond the 240 x 240 block from the lowest
// ones, count as covered. Answers how many elements were drawn: none when
// every sample is covered; the elements stop at the first whose texture is
// missing. Afterwards blending and the alpha test are off, the blend
// function the usual one, the colour white and depth writes on.
int DrawLensFlare(Widget& view, std::int32_t sunX, std::int32_t sunY, const std::vector<std::int32_t>& points);

// Gives the Environment the drawer it calls after each drawn frame; the
// Environment's sun and sample positions are window pixels, turned into
// the host view's here.
void InstallLensFlareDrawer();
