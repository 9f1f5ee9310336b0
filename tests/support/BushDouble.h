#pragma once
// A tree or bush as a map location holds it, for tests of what stands in the
// way of a shot: an upright trunk of the given radius and height over a
// ground point, the sphere around it, and a fall progress the test sets
// (1 felled). It counts how often a shot's test got as far as asking
// whether it had fallen.
#include "gfx/Capsule.h"
#include "gfx/Sphere.h"
#include "map/LocationTree.h"
#include "map/MapLocation.h"

struct BushDouble final : LocationTree {
    BushDouble(float x, float y, float trunkRadius, float trunkHeight)
        : bounds(Vector3{x, y, 0.5f * trunkHeight}, trunkHeight),
          trunk(Segment(Vector3{x, y, 0.0f}, Vector3{0.0f, 0.0f, trunkHeight}), trunkRadius),
          baseX(x),
          baseY(y) {}

    float CoverValue() const override { return fallProgress < 1.0f ? 0.5f : 0.0f; }
    const Sphere& SightBounds() const override { return bounds; }
    const Capsule& TrunkCapsule() const override { return trunk; }
    float SightFactor() const override { return 0.5f; }
    float FallProgress() const override {
        ++fallAsked;
        return fallProgress;
    }
    float BaseX() const override { return baseX; }
    float BaseY() const override { return baseY; }
    void StartFall(float amount) override { fallProgress = amount; }
    bool AdvanceFall(float, bool& crossedHalf) override {
        crossedHalf = false;
        return false;
    }
    float ClampToTrunkHeight(float z) const override { return z; }

    // Stands it in the location (as its next tree).
    void PlantIn(MapLocation& location) {
        if (location.treeCount < MapLocation::kMostTrees) location.trees[location.treeCount++] = this;
    }

    Sphere bounds;
    Capsule trunk;
    float baseX;
    float baseY;
    float fallProgress = 0.0f;
    mutable int fallAsked = 0;
};
