#pragma once
// The battle's sky: the dome, the clouds, the sun and moon and the horizon
// around the map, and the light they cast. So far the two calls the game
// view makes of it every frame; the drawing, the positions of the sun and
// moon and the daylight fill them in.
#include "app/ui/SceneLayers.h"

class Camera;

class Sky : public SceneSky {
public:
    // Sets the sun's (or moon's) light for this frame from the sky's state
    // and the cloud cover (0 to 1). True when the light is too low for sun
    // shadows to be drawn. Nothing is lit yet: false.
    bool UpdateSunlight(float cloudCover);

    void Draw(Camera& camera) override;
    void DrawGroundPlane(Camera& camera) override;
    // The horizon into the depth buffer for the lens flares' occlusion test;
    // nothing yet.
    void DrawHorizonDepth() override;
};
