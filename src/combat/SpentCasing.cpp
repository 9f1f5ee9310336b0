/*
 * Moves and draws a spent cartridge case. SetSize turns a calibre into the prism's radius and
 * half-length, StepMotion changes only the velocity or ends the flight, and Draw stretches one
 * shared unit prism to that size at the casing's place and orientation.
 */
#include "combat/SpentCasing.h"

#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "gfx/AffineMatrix.h"
#include "gfx/QuadBatch.h"
#include "gfx/TextureRef.h"
#include "map/BattleMap.h"

namespace {

// Wide enough for the largest casing type: at 200 mm the radius is about 0.047 m and the
// half-length 0.085 m, which puts the corners 0.098 m from the centre.
constexpr float kBoundsRadius = 0.1f;
constexpr float kGravityPerMs = 0.0098f;

// The unit prism every casing draws: a triangle inscribed in the unit
// circle, swept along x from -1 to 1.
const BatchVertex kA0{{-1.0f, -0.8660254f, -0.5f}, 0.0f, 0.0f};
const BatchVertex kA1{{-1.0f, 0.8660254f, -0.5f}, 0.0f, 1.0f};
const BatchVertex kA2{{-1.0f, 0.0f, 1.0f}, 0.0f, 0.5f};
const BatchVertex kB0{{1.0f, -0.8660254f, -0.5f}, 1.0f, 0.0f};
const BatchVertex kB1{{1.0f, 0.8660254f, -0.5f}, 1.0f, 1.0f};
const BatchVertex kB2{{1.0f, 0.0f, 1.0f}, 1.0f, 0.5f};

}  // namespace

SpentCasing::SpentCasing() {
    bounds.radius = kBoundsRadius;
    boundsOffset = Vector3{0.0f, 0.0f, 0.0f};
}

void SpentCasing::SetSize(float calibre) {
    float c = calibre;
    // An 80 mm round counts as 80 / (1.2 x 2), about 33 mm, giving a radius of 0.03 m and a
    // half-length of 0.054 m.
    if (c > 20.0f) c = c / (1.2f * std::sqrt(c / 20.0f));
    radius = 0.0009f * c;
    halfLength = 1.8f * radius;
}

bool SpentCasing::StepMotion(std::uint32_t ms) {
    // Without a map the ground lies at height 0. The position tested is the one before this step's
    // movement.
    const float ground = gBattleMap != nullptr ? gBattleMap->HeightAt(position.x, position.y) : 0.0f;
    if (ground > position.z) {
        finished = true;
        return false;
    }
    velocity.z -= static_cast<float>(ms) * kGravityPerMs;
    return true;
}

// In the battle's casing texture (untextured without a battle).
void SpentCasing::Draw(float /*opacity*/) {
    if (side != 2 && side != LocalPlayerSide()) return;
    static const TextureRef kNoTexture{};
    const TextureRef& picture = gBattle != nullptr ? gBattle->casingTexture : kNoTexture;
    AffineMatrix scale;
    scale.SetScale(halfLength, radius, radius);
    AffineMatrix place;
    place.SetRotationTranslation(orientation, position);
    AffineMatrix matrix;
    // The scale comes first, while the prism still lies along its own x axis; after the rotation
    // it would stretch the casing along the world's axes.
    matrix.SetProduct(scale, place);
    BeginQuadBatch();
    SetBatchNoNormals(true);
    SetBatchTexture(picture, true);
    SetBatchTransform(matrix);
    DrawBatchQuad(kA1, kB1, kB2, kA2);
    DrawBatchQuad(kA2, kB2, kB0, kA0);
    DrawBatchQuad(kA0, kB0, kB1, kA1);
    DrawBatchTriangle(kA0, kA1, kA2);
    DrawBatchTriangle(kB1, kB0, kB2);
    EndQuadBatch();
}
