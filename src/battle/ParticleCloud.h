#pragma once
// A cloud of coloured points flying on ballistic paths under gravity: a
// world object that owns a plain array of particles, moves them in one loop
// and draws them as one batch of GL points with lighting and texturing off.
// Particles collide with nothing and are never saved.
#include <cstdint>
#include <vector>

#include "platform/Vector3.h"
#include "model/WorldObject.h"

struct Particle {
    Vector3 velocity{0.0f, 0.0f, 0.0f};  // m/s
    Vector3 position{0.0f, 0.0f, 0.0f};
};

class ParticleCloud : public WorldObject {
public:
    // count particles (1 when count is not positive) of the colour, the cloud
    // at position with a bounds sphere of radius and no offset, living life
    // ms from now, falling at gravityFactor x 9.8 m/s^2. With startAtCentre
    // every particle starts at the cloud's position.
    ParticleCloud(std::int32_t count, const float colour[3], const Vector3& position, float radius, bool startAtCentre,
                  std::uint32_t life, float gravityFactor);
    virtual ~ParticleCloud() = default;

    // Moves every particle: gravity first, then the move with the new
    // velocity.
    virtual void Step(std::uint32_t ms);
    // The game clock has reached the end time, or the object was finished.
    virtual bool IsFinished() const;
    // One glVertex3f per particle, in array order.
    virtual void EmitVertices() const;
    // The points in the cloud's colour and point size, lighting and 2D
    // texturing off meanwhile; opacity is not used.
    void Draw(float opacity) override;

    std::vector<Particle> particles;
    std::uint32_t endTime = 0;
    float colour[3] = {1.0f, 1.0f, 1.0f};
    float pointSize = 1.0f;
    float gravityFactor = 1.0f;
};
