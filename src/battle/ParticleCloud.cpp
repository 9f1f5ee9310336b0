/*
 * Simulates and draws a burst of points that all share one colour, size and end time. The
 * constructor sizes the array, Step advances velocities and positions, and Draw wraps the virtual
 * EmitVertices in the GL state it needs. The array is public, and velocities start at zero, so
 * whoever creates the cloud gives the particles their motion.
 */
#include "battle/ParticleCloud.h"

#include <GL/gl.h>

#include "gfx/LightSet.h"
#include "platform/Environment.h"
#include "platform/TimeCompare.h"

namespace {
constexpr float kGravity = 9.8f;
}  // namespace

ParticleCloud::ParticleCloud(std::int32_t count, const float rgb[3], const Vector3& at, float radius,
                             bool startAtCentre, std::uint32_t life, float gravity)
    : gravityFactor(gravity) {
    endTime = static_cast<std::uint32_t>(createdTime) + life;
    for (int i = 0; i < 3; ++i) colour[i] = rgb[i];
    position = at;
    UpdateBounds();
    boundsOffset = Vector3{0.0f, 0.0f, 0.0f};
    bounds.radius = radius;
    UpdateBounds();
    // There is at least one particle, even for a zero or negative count. Without startAtCentre
    // they stay at the world origin until they are placed.
    particles.resize(count > 0 ? static_cast<std::size_t>(count) : 1u);
    if (startAtCentre) {
        for (Particle& particle : particles) particle.position = position;
    }
}

void ParticleCloud::Step(std::uint32_t ms) {
    const float dt = static_cast<float>(ms) * 0.001f;
    const float dv = gravityFactor * kGravity * dt;
    for (Particle& particle : particles) {
        // With 100 ms, a factor of 1 and an upward speed of 5, dv is 0.98, the speed becomes 4.02
        // and the particle rises 0.402. The path therefore depends slightly on the step length.
        particle.velocity.z -= dv;
        particle.position += particle.velocity * dt;
    }
}

bool ParticleCloud::IsFinished() const {
    if (finished) return true;
    // Without an environment the clock counts as 0.
    const std::uint32_t now = gEnvironment != nullptr ? gEnvironment->GameTime() : 0;
    return TimeReached(now, endTime);
}

// Runs between glBegin and glEnd, so an override may issue only calls that GL allows there.
// Positions are sent as they are, without adding the cloud's own.
void ParticleCloud::EmitVertices() const {
    for (const Particle& particle : particles) glVertex3f(particle.position.x, particle.position.y, particle.position.z);
}

void ParticleCloud::Draw(float /*opacity*/) {
    LightSet* lights = gEnvironment != nullptr ? &gEnvironment->Lights() : nullptr;
    if (lights != nullptr) lights->Suspend();
    glDisable(GL_TEXTURE_2D);
    glColor3f(colour[0], colour[1], colour[2]);
    glPointSize(pointSize);
    glBegin(GL_POINTS);
    EmitVertices();
    glEnd();
    // The GL colour outlives this call and would tint whatever is drawn next, so it goes back to
    // white.
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    if (lights != nullptr) lights->Resume();
}
