#pragma once
// The nine species of the map's trees and bushes: model name, how far they
// are drawn, how they fall, their trunk capsule, and what sight, fire and
// cover make of them.
#include <cstdint>

struct TreeSpeciesRow {
    std::int32_t index;
    char name[20];  // the model name; with "bb" the impostor image
    float drawDistance;
    float fallResistance;
    float capsuleRadius;
    float sightFactor;
    float fireTransmission;
    float cover;
    float fullModelDistance;
    float impostorDistance;
    float impostorSize;
    std::int32_t thinning;
    std::int32_t leafiness;  // 2 trees, 0 bushes
    char barkTexture[20];
    char twigTexture[20];
    char leafTexture[20];
    char secondLeafTexture[20];
};

constexpr std::int32_t kTreeSpeciesCount = 9;
extern const TreeSpeciesRow kTreeSpecies[kTreeSpeciesCount];

constexpr bool IsTreeSpecies(std::int32_t s) { return s >= 0 && s < kTreeSpeciesCount; }
